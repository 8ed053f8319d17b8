// sfxgen RECIPE OUT.wav: renders an effect recipe into a WAV file.
#include <fstream>
#include <iostream>
#include <sstream>

#include "sfx.h"

int main(int argc, char** argv) {
    // Exit status 2 marks a wrong argument count; 1 marks an unreadable recipe, a recipe mistake
    // or a failed write.
    if (argc != 3) {
        std::cerr << "usage: sfxgen RECIPE OUT.wav\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "sfxgen: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    // Only RecipeError is caught, and parsing throws it before the output file is opened, so a bad
    // recipe leaves no output file.
    try {
        sfx::Recipe recipe = sfx::parseRecipe(text.str());
        std::vector<uint8_t> wav = sfx::wavFile(recipe, sfx::render(recipe));
        std::ofstream out(argv[2], std::ios::binary);
        out.write(reinterpret_cast<const char*>(wav.data()),
                  static_cast<std::streamsize>(wav.size()));
        // A failed open and a failed write both leave the stream failed, so this one check covers
        // both.
        if (!out) {
            std::cerr << "sfxgen: cannot write " << argv[2] << "\n";
            return 1;
        }
    } catch (const sfx::RecipeError& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
