// midic SONG.txt OUT.mid: compiles note data into a Standard MIDI File.
#include <fstream>
#include <iostream>
#include <sstream>

#include "midic.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: midic SONG.txt OUT.mid\n";
        return 2;
    }
    // Opened in text mode, unlike the binary output.
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "midic: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    // parseSong and midiFile report problems as SongError with a "line N: " prefix, and the catch
    // adds the source file name in front.
    try {
        midic::Song song = midic::parseSong(text.str());
        std::vector<uint8_t> smf = midic::midiFile(song);
        // The output file is opened only after the whole song compiled, so a bad source leaves any
        // existing output untouched.
        std::ofstream out(argv[2], std::ios::binary);
        out.write(reinterpret_cast<const char*>(smf.data()),
                  static_cast<std::streamsize>(smf.size()));
        // If the open failed, the write does nothing and this one check covers both cases.
        if (!out) {
            std::cerr << "midic: cannot write " << argv[2] << "\n";
            return 1;
        }
    } catch (const midic::SongError& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
