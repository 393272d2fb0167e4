/*
 * Reads a recipe line by line into settings, voices and notes, stopping at the first error. parse
 * strips the comment, splits the line into words and tail, and hands it to the reader for its
 * command; finish then checks what only the whole recipe can show. Readers return false with a
 * reason, to which parse adds the line number. A voice has to be defined above the notes that use
 * it, because its name is looked up as soon as a note is read.
 */
#include "tools/assets/SoundRecipe.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace assets {

namespace {
// The whole string must be a finite number: "4x" fails because strtod stops at the x, and "inf"
// and "nan" are refused too. v may be overwritten even on failure.
bool number(const std::string& s, double& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return end && *end == 0 && std::isfinite(v);
}

std::vector<std::string> tokens(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    std::string t;
    while (in >> t) out.push_back(t);
    return out;
}

// Parses "C4", "C4+E4", "C5:C6", "440" or "-" into one or more notes' frequencies.
bool pitches(const std::string& text, std::vector<std::pair<double, double>>& out) {
    // Each pair is a start and an end frequency, with -1 as the end when there is no glide. "-"
    // gives (0, -1), "C4+E4" gives two pairs, and "C5:C6" gives one, about (523.25, 1046.5).
    out.clear();
    if (text == "-") {
        out.emplace_back(0, -1);
        return true;
    }
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, '+')) {
        auto colon = part.find(':');
        // Without a colon find returns npos, and substr then takes the whole part.
        double a = SoundRecipe::pitch(part.substr(0, colon)), b = -1;
        if (colon != std::string::npos) b = SoundRecipe::pitch(part.substr(colon + 1));
        if (a <= 0 || (colon != std::string::npos && b <= 0)) return false;
        out.emplace_back(a, b);
    }
    return !out.empty();
}

// Lets a reader set its reason and fail in one return statement.
bool wrong(std::string& why, std::string what) {
    why = std::move(what);
    return false;
}

// One line of a recipe: the words before " : " and the text after it.
struct RecipeLine {
    std::vector<std::string> words;
    std::string tail;
    bool hasTail = false;
};

RecipeLine splitLine(const std::string& raw) {
    // A comment starts at a '#' that begins a word ("F#5" is a pitch).
    std::string line = raw;
    // In "note 0 1 F#5 lead # high" the first '#' follows an F and stays; the second follows a
    // space, so the line is cut there.
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '#' && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) {
            line = raw.substr(0, i);
            break;
        }
    }
    RecipeLine out;
    std::string head = line;
    // The spaces are part of the separator, so the colon of a glide such as C5:C6 does not split
    // the line.
    auto colon = line.find(" : ");
    if (colon != std::string::npos) {
        head = line.substr(0, colon);
        out.tail = line.substr(colon + 3);
        out.hasTail = true;
    }
    out.words = tokens(head);
    return out;
}

// One reader a command: false with what is wrong in why.
bool readSetting(const std::vector<std::string>& t, SoundRecipe& out, std::string& why) {
    // parse calls this only for its four commands, which is why the last branch needs no test of
    // the name. A setting given twice keeps the later value.
    const std::string& cmd = t[0];
    double v = 0;
    if (cmd == "kind") {
        if (t.size() != 2 || (t[1] != "music" && t[1] != "effect")) return wrong(why, "kind is music or effect");
        out.music = t[1] == "music";
    } else if (cmd == "tempo") {
        if (t.size() != 2 || !number(t[1], v) || v <= 0 || v > 1000)
            return wrong(why, "tempo needs beats per minute (up to 1000)");
        out.tempo = v;
    } else if (cmd == "loop") {
        if (t.size() != 2 || !number(t[1], v) || v <= 0) return wrong(why, "loop needs a length in beats");
        out.loopBeats = v;
    } else {  // level
        if (t.size() != 2 || !number(t[1], v) || v > -3 || v < -40)
            return wrong(why, "level is a dBFS value from -40 to -3");
        out.level = v;
        out.levelSet = true;
    }
    return true;
}

bool readVoice(const RecipeLine& l, int lineNo, SoundRecipe& out, std::string& why) {
    const auto& t = l.words;
    RecipeVoice voice;
    voice.line = lineNo;
    if (t.size() != 3 || !number(t[2], voice.tail) || voice.tail < 0 || voice.tail > 10)
        return wrong(why, "voice needs NAME TAIL : sox effects");
    voice.name = t[1];
    voice.effects = tokens(l.tail);
    // An empty or absent tail ends up here as well, as it gives no effects.
    if (voice.effects.empty() || voice.effects[0] != "synth") return wrong(why, "a voice's effects start with synth");
    if (out.voices.count(voice.name)) return wrong(why, "voice \"" + voice.name + "\" is defined twice");
    out.voices[voice.name] = voice;
    return true;
}

// A chord gives one note a pitch, all alike but for it.
bool readNote(const std::vector<std::string>& t, int lineNo, SoundRecipe& out, std::string& why) {
    // Everything is checked before the first push, so a bad note line adds no notes.
    if (t.size() != 5 && t.size() != 6) return wrong(why, "note needs BEAT LENGTH PITCH VOICE [GAIN]");
    RecipeNote n;
    n.line = lineNo;
    std::vector<std::pair<double, double>> ps;
    if (!number(t[1], n.beat) || n.beat < 0) return wrong(why, "bad beat \"" + t[1] + "\"");
    if (!number(t[2], n.length) || n.length <= 0) return wrong(why, "bad length \"" + t[2] + "\"");
    if (!pitches(t[3], ps)) return wrong(why, "bad pitch \"" + t[3] + "\"");
    n.voice = t[4];
    if (t.size() == 6 && !number(t[5], n.gainDb)) return wrong(why, "bad gain \"" + t[5] + "\"");
    if (!out.voices.count(n.voice)) return wrong(why, "unknown voice \"" + n.voice + "\"");
    // n serves as a template: beat, length, voice and gain are shared, and each pitch of a chord
    // becomes a separate note.
    for (auto [a, b] : ps) {
        n.freq = a;
        n.freq2 = b;
        out.notes.push_back(n);
    }
    return true;
}

// Notes STEP beats apart; "~" lengthens every note of the last pitch or chord by a step.
bool readSeq(const RecipeLine& l, int lineNo, SoundRecipe& out, std::string& why) {
    const auto& t = l.words;
    if ((t.size() != 4 && t.size() != 5) || !l.hasTail) return wrong(why, "seq needs VOICE BEAT STEP [GAIN] : notes");
    double beat = 0, step = 0, gain = 0;
    if (!out.voices.count(t[1])) return wrong(why, "unknown voice \"" + t[1] + "\"");
    if (!number(t[2], beat) || beat < 0) return wrong(why, "bad beat \"" + t[2] + "\"");
    if (!number(t[3], step) || step <= 0) return wrong(why, "bad step \"" + t[3] + "\"");
    if (t.size() == 5 && !number(t[4], gain)) return wrong(why, "bad gain \"" + t[4] + "\"");
    // The last pitch or chord is remembered as a range of indices, which stay valid when the
    // vector grows. From beat 2 with step 0.5, "C4+E4 ~ - G4" puts C4 and E4 at beat 2 with length
    // 1, rests at beat 3, and puts G4 at 3.5 with length 0.5.
    size_t firstOfLast = out.notes.size(), lastCount = 0;
    for (const std::string& p : tokens(l.tail)) {
        if (p == "-") {
            // A "~" after a rest has nothing to lengthen, but it still takes up a step.
            lastCount = 0;
        } else if (p == "~") {
            for (size_t k = 0; k < lastCount; ++k) out.notes[firstOfLast + k].length += step;
        } else {
            std::vector<std::pair<double, double>> ps;
            if (!pitches(p, ps)) return wrong(why, "bad pitch \"" + p + "\"");
            firstOfLast = out.notes.size();
            lastCount = ps.size();
            for (auto [a, b] : ps) {
                RecipeNote n;
                n.line = lineNo;
                n.beat = beat;
                n.length = step;
                n.freq = a;
                n.freq2 = b;
                n.voice = t[1];
                n.gainDb = gain;
                out.notes.push_back(n);
            }
        }
        beat += step;
    }
    return true;
}

// What the whole recipe must have once every line is read; fills in the default level.
bool finish(bool kindSet, SoundRecipe& out, std::string& why) {
    // These checks wait until the end because settings may stand anywhere in the recipe. The
    // default level also depends on the kind, which may come after other lines.
    if (!kindSet) return wrong(why, "the recipe does not say its kind (music or effect)");
    if (out.music && out.loopBeats <= 0) return wrong(why, "music needs a loop length");
    if (out.notes.empty()) return wrong(why, "the recipe has no notes");
    if (!out.levelSet) out.level = out.music ? -20 : -16;
    return true;
}
}  // namespace

double SoundRecipe::pitch(const std::string& name) {
    double v;
    // Numbers are tried first, so "440" is taken as Hz; one outside 0 to 24000, both ends
    // excluded, is refused.
    if (number(name, v)) return v > 0 && v < 24000 ? v : -1;
    if (name.size() < 2) return -1;
    // Semitones above C, indexed by letter from A. Octaves begin at C, so A4 lies 9 above C4.
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    char letter = name[0];
    if (letter < 'A' || letter > 'G') return -1;
    int semi = semis[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semi;
        ++i;
    } else if (name[i] == 'b') {
        --semi;
        ++i;
    }
    // A name such as "C#" has no octave and is refused.
    if (i >= name.size()) return -1;
    char* end = nullptr;
    long octave = std::strtol(name.c_str() + i, &end, 10);
    if (!end || *end || octave < 0 || octave > 9) return -1;
    // A4 gives 5 * 12 + 9 = 69, hence exactly 440 Hz, and Bb3 gives 4 * 12 + 10 = 58, about 233.08
    // Hz. An accidental may cross the octave: Cb4 gives 59, the same as B3.
    int midi = static_cast<int>((octave + 1) * 12 + semi);
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// out is reset first, so nothing survives from an earlier recipe. After a failure it may hold part
// of the new one and should not be used.
bool SoundRecipe::parse(const std::string& text, SoundRecipe& out, std::string& error) {
    out = SoundRecipe{};
    std::istringstream in(text);
    std::string raw, why;
    int lineNo = 0;
    bool kindSet = false;
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so the reported number matches the text.
        ++lineNo;
        RecipeLine line = splitLine(raw);
        if (line.words.empty()) continue;
        const std::string& cmd = line.words[0];
        bool ok = false;
        if (cmd == "kind" || cmd == "tempo" || cmd == "loop" || cmd == "level") {
            ok = readSetting(line.words, out, why);
            kindSet |= ok && cmd == "kind";
        } else if (cmd == "voice") {
            ok = readVoice(line, lineNo, out, why);
        } else if (cmd == "note") {
            ok = readNote(line.words, lineNo, out, why);
        } else if (cmd == "seq") {
            ok = readSeq(line, lineNo, out, why);
        } else {
            why = "unknown command \"" + cmd + "\"";
        }
        if (!ok) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        }
    }
    if (!finish(kindSet, out, why)) {
        error = why;
        return false;
    }
    return true;
}

}  // namespace assets
