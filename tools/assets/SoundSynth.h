// Turns a sound recipe into an MP3: every distinct note is synthesised by sox, the notes are
// mixed here (music wraps the ring of its last notes round to the start, so the loop is seamless),
// the mix is brought to the recipe's loudness and encoded by lame. sox and lame run as processes
// from argument vectors.
#pragma once

#include <string>
#include <vector>

#include "tools/assets/SoundRecipe.h"

namespace assets {

class SoundSynth {
public:
    static constexpr int kRate = 44100;

    // workDir is a private scratch folder (created and emptied here). Returns false with a message
    // naming the recipe line whose note failed.
    static bool render(const SoundRecipe& recipe, const std::string& workDir, std::string& mp3, std::string& error);

    // The mixing and levelling steps, exposed for tests: mixes the note buffers into the result.
    static std::vector<float> levelled(std::vector<float> mix, bool music, double targetDb);
    static double rmsDb(const std::vector<float>& samples, size_t from, size_t to);
    static double loudestWindowDb(const std::vector<float>& samples, size_t window);
};

}  // namespace assets
