/*
 * Turns a parsed recipe into MP3 bytes, with sox making the notes, lame encoding, and the mixing
 * done here. render fills each voice's placeholders, runs sox once per distinct command, and
 * records where each note starts and how loud it is. It then sums the notes, sets the level, fades
 * the ends, and writes a WAV for lame. workDir is emptied at the start and deleted along the way,
 * so it must hold nothing else, and renders running at once need different directories.
 */
#include "tools/assets/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "tools/assets/FileUtil.h"
#include "tools/assets/Process.h"

namespace assets {

namespace {
// The text also becomes part of render's cache key, so values that round to the same four decimals
// share one sox run.
std::string fmt(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

// Fills {len}, {tail}, {total}, {freq}, {freq*K} and {freq/K} in one effect token.
bool substitute(const std::string& token, double len, double tail, double f1, double f2, std::string& out,
                std::string& error) {
    out.clear();
    size_t i = 0;
    while (i < token.size()) {
        if (token[i] != '{') {
            out += token[i++];
            continue;
        }
        size_t close = token.find('}', i);
        if (close == std::string::npos) {
            error = "unclosed { in \"" + token + "\"";
            return false;
        }
        std::string name = token.substr(i + 1, close - i - 1);
        i = close + 1;
        if (name == "len") out += fmt(len);
        else if (name == "tail") out += fmt(tail);
        else if (name == "total") out += fmt(len + tail);
        else if (name.rfind("freq", 0) == 0) {
            double k = 1;
            // The operator is at index 4 and the factor follows it: "{freq/2}" gives k = 0.5. In
            // "{freq*}" the missing factor parses as 0 and is refused.
            if (name.size() > 4) {
                char op = name[4];
                char* end = nullptr;
                double v = std::strtod(name.c_str() + 5, &end);
                if ((op != '*' && op != '/') || !end || *end || v <= 0) {
                    error = "bad placeholder {" + name + "}";
                    return false;
                }
                k = op == '*' ? v : 1 / v;
            }
            out += fmt(f1 * k);
            // A negative f2 means no glide. For a glide from 440 to 880, "{freq*2}" becomes
            // "880.0000:1760.0000".
            if (f2 >= 0) out += ":" + fmt(f2 * k);
        } else {
            error = "unknown placeholder {" + name + "}";
            return false;
        }
    }
    return true;
}

// Mono 16-bit PCM behind a 44-byte header. Values are written byte by byte, low byte first as WAV
// requires, whatever the host's byte order.
std::string wavFile(const std::vector<float>& samples) {
    std::string w;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](std::uint16_t v) {
        w += static_cast<char>(v & 0xff);
        w += static_cast<char>(v >> 8);
    };
    std::uint32_t bytes = static_cast<std::uint32_t>(samples.size() * 2);
    w += "RIFF";
    // This size counts what follows it: 4 bytes of "WAVE", 24 of format chunk, 8 of data header,
    // then the samples.
    u32(36 + bytes);
    w += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(SoundSynth::kRate);
    u32(SoundSynth::kRate * 2);
    u16(2);
    u16(16);
    w += "data";
    u32(bytes);
    for (float s : samples) {
        // Clamping first keeps the result within 16 bits; a louder sample would otherwise wrap
        // round to the opposite sign.
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return w;
}
}  // namespace

// Measures samples from up to but not including to. An empty range or pure silence gives -120
// instead of the logarithm of zero; a constant 0.1 gives -20.
double SoundSynth::rmsDb(const std::vector<float>& s, size_t from, size_t to) {
    to = std::min(to, s.size());
    if (to <= from) return -120;
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    double rms = std::sqrt(sum / static_cast<double>(to - from));
    return rms > 0 ? 20 * std::log10(rms) : -120;
}

double SoundSynth::loudestWindowDb(const std::vector<float>& s, size_t window) {
    if (s.size() <= window) return rmsDb(s, 0, s.size());
    double best = -120;
    // Windows start a quarter of their length apart, so a short burst is not missed by falling
    // across a boundary. window must be at least 4, or the step would be zero and the loop would
    // not end.
    for (size_t i = 0; i + window <= s.size(); i += window / 4) best = std::max(best, rmsDb(s, i, i + window));
    return best;
}

std::vector<float> SoundSynth::levelled(std::vector<float> mix, bool music, double targetDb) {
    double levelDb = music ? rmsDb(mix, 0, mix.size()) : loudestWindowDb(mix, kRate / 20);
    // Near-silence is returned as it is, since raising it to the target would need an enormous
    // gain.
    if (levelDb <= -100) return mix;
    // A mix measured at -26 dB with a target of -20 gets 6 dB, a factor of about 2.
    float gain = static_cast<float>(std::pow(10.0, (targetDb - levelDb) / 20));
    // A soft knee above -4.4 dBFS keeps peaks under -1 dBFS without hard clipping.
    const float knee = 0.6f, ceiling = 0.89f;
    for (float& s : mix) {
        float v = s * gain, a = std::fabs(v);
        // The curve meets the straight part at the knee with the same slope and approaches the
        // ceiling: 1.2 comes out as about 0.88. The level is not measured again, so a mix with
        // many peaks ends up below its target.
        if (a > knee) a = knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee));
        s = std::copysign(a, v);
    }
    return mix;
}

bool SoundSynth::render(const SoundRecipe& recipe, const std::string& workDir, std::string& mp3, std::string& error) {
    std::error_code ec;
    fs::remove_all(workDir, ec);
    fs::create_directories(workDir, ec);
    const double spb = recipe.secondsPerBeat();

    // Each distinct sox command runs once; notes that sound the same share its samples.
    std::map<std::vector<std::string>, std::vector<float>> rendered;
    // samples points into the rendered map. Inserting into a std::map does not move its values, so
    // the pointers hold while later notes are added.
    struct Placed {
        const std::vector<float>* samples;
        size_t at;
        float gain;
    };
    std::vector<Placed> placed;
    size_t end = 0;
    int counter = 0;
    for (const RecipeNote& n : recipe.notes) {
        // at would throw for an unknown name, but parse has already refused notes without a voice.
        const RecipeVoice& voice = recipe.voices.at(n.voice);
        double len = n.length * spb;
        std::vector<std::string> args;
        for (const std::string& tok : voice.effects) {
            std::string s;
            if (!substitute(tok, len, voice.tail, n.freq, n.freq2, s, error)) {
                error = "line " + std::to_string(voice.line) + ": " + error;
                return false;
            }
            args.push_back(s);
        }
        // The filled-in effects are the whole key. Beat and gain stay out of it and are applied
        // while mixing, so a repeated note costs no further sox run.
        auto it = rendered.find(args);
        if (it == rendered.end()) {
            // -R seeds sox's noise generators the same way each run and -D turns its dither off:
            // the same recipe then gives the same bytes.
            std::string file = workDir + "/n" + std::to_string(counter++) + ".raw";
            std::vector<std::string> argv = {"sox", "-R", "-D",  "-n", "-r", std::to_string(kRate),
                                             "-c",  "1",  "-b",  "16", "-e", "signed-integer",
                                             "-L",  "-t", "raw", file};
            argv.insert(argv.end(), args.begin(), args.end());
            ProcessResult r = runProcess(argv);
            if (r.exitCode != 0) {
                std::string msg = r.output;
                while (!msg.empty() && (msg.back() == '\n' || msg.back() == '\r')) msg.pop_back();
                error = "line " + std::to_string(n.line) + ": sox failed for voice \"" + n.voice + "\": " + msg;
                return false;
            }
            auto raw = readFile(file);
            fs::remove(file, ec);
            std::vector<float> samples;
            if (raw) {
                samples.resize(raw->size() / 2);
                for (size_t i = 0; i < samples.size(); ++i) {
                    std::int16_t v;
                    // sox was told to write low byte first (-L), so copying straight into an
                    // int16_t relies on a little-endian host.
                    std::memcpy(&v, raw->data() + 2 * i, 2);
                    samples[i] = static_cast<float>(v) / 32768.0f;
                }
            }
            it = rendered.emplace(args, std::move(samples)).first;
        }
        // At tempo 90, beat 1.5 is 1.5 * 60 / 90 = 1 second, so the note starts kRate samples in.
        size_t at = static_cast<size_t>(std::llround(n.beat * spb * kRate));
        placed.push_back({&it->second, at, static_cast<float>(std::pow(10.0, n.gainDb / 20))});
        end = std::max(end, at + it->second.size());
    }
    fs::remove_all(workDir, ec);

    std::vector<float> mix;
    if (recipe.music) {
        // The buffer is exactly one loop long, and notes that run past its end wrap to the start.
        // With a loop of 1000 samples, a note of 300 placed at 900 puts its last 200 on samples 0
        // to 199, where they ring on as the loop repeats.
        size_t loop = static_cast<size_t>(std::llround(recipe.loopBeats * spb * kRate));
        mix.assign(loop, 0.0f);
        for (const Placed& p : placed)
            for (size_t i = 0; i < p.samples->size(); ++i) mix[(p.at + i) % loop] += (*p.samples)[i] * p.gain;
    } else {
        mix.assign(end, 0.0f);
        for (const Placed& p : placed)
            for (size_t i = 0; i < p.samples->size(); ++i) mix[p.at + i] += (*p.samples)[i] * p.gain;
        // Trailing near-silence is cut so an effect is as short as it sounds.
        float peak = 0;
        // The cut is relative to the peak, at a thousandth of it (-60 dB), so quiet effects are
        // not shortened more than loud ones. With a peak of 0 the comparison fails at once and
        // nothing is cut.
        for (float s : mix) peak = std::max(peak, std::fabs(s));
        size_t last = mix.size();
        while (last > 0 && std::fabs(mix[last - 1]) < peak * 0.001f) --last;
        mix.resize(std::max<size_t>(last, 1));
    }
    // The level is set before the ramps, so the fades do not affect the measurement.
    mix = levelled(std::move(mix), recipe.music, recipe.level);
    // Short ramps at both ends: an MP3 decoder's start-up silence at the loop seam then meets a
    // signal already at zero, so there is no click.
    size_t in = static_cast<size_t>(kRate * (recipe.music ? 0.006 : 0.002));
    size_t out = static_cast<size_t>(kRate * (recipe.music ? 0.012 : 0.008));
    in = std::min(in, mix.size() / 2);
    // Each ramp takes at most half of the samples, so the two cannot overlap in a very short
    // sound. With a single sample both lengths are 0 and the loops that divide by them do not run.
    out = std::min(out, mix.size() / 2);
    for (size_t i = 0; i < in; ++i) mix[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i) mix[mix.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);

    // The directory was removed after the sox runs, so it is made again for the encoder.
    fs::create_directories(workDir, ec);
    std::string wav = workDir + "/mix.wav", outFile = workDir + "/out.mp3";
    if (!writeFileAtomic(wav, wavFile(mix), error)) return false;
    ProcessResult r = runProcess(
        {"lame", "--quiet", "--noreplaygain", "-m", "m", "--cbr", "-b", recipe.music ? "112" : "96", wav, outFile});
    // The result has to be in memory before the directory is deleted. mp3 is assigned only if lame
    // succeeded and its file is not empty.
    auto bytes = readFile(outFile);
    fs::remove_all(workDir, ec);
    if (r.exitCode != 0 || !bytes || bytes->empty()) {
        error = "lame failed: " + r.output;
        return false;
    }
    mp3 = std::move(*bytes);
    return true;
}

}  // namespace assets
