// The effect synthesiser on any recipe: it ends with a recipe or a
// RecipeError, and a recipe renders into samples within -1..1 and a WAV file
// of the size it names.
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "sfx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 8192) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const sfx::Recipe recipe = sfx::parseRecipe(text);
        // Long recipes are valid but slow to render; the casts and the
        // arithmetic are the same on short ones.
        double work = 0, end = recipe.length;
        for (const sfx::Tone& t : recipe.tones) {
            work += t.len * recipe.rate;
            end = std::max(end, t.at + t.len);
        }
        if (work > 200000 || end * recipe.rate > 400000) return 0;
        const std::vector<double> samples = sfx::render(recipe);
        for (double s : samples) FUZZ_CHECK(s >= -1 && s <= 1);
        const std::vector<uint8_t> wav = sfx::wavFile(recipe, samples);
        const size_t data = samples.size() * (recipe.bits / 8);
        FUZZ_CHECK(wav.size() == 44 + data + (data & 1));  // an odd chunk is padded
    } catch (const sfx::RecipeError&) {
    }
    return 0;
}
