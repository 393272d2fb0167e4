/*
 * Turns a source folder into finished game assets and redoes only what changed. A run loads the
 * state of the last one, turns the sources into jobs, refuses two jobs that make the same output,
 * and compares each job's hash and outputs with the recorded ones. Stale jobs go to worker
 * threads, which make the bytes in memory and then write them. Afterwards outputs that no job
 * makes any more are deleted and the new state is saved. Discovery must be complete before
 * hashing, since workers and the to-do list point into the job list.
 */
#include "tools/assets/AssetBuilder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "tools/assets/BitmapFont.h"
#include "tools/assets/BuildState.h"
#include "tools/assets/ContentHash.h"
#include "tools/assets/FileUtil.h"
#include "tools/assets/GlyphSet.h"
#include "tools/assets/SoundRecipe.h"
#include "tools/assets/SoundSynth.h"
#include "tools/assets/SpriteSheet.h"
#include "tools/assets/SvgDocument.h"

namespace assets {

namespace {

// Bumped when a generator changes what it writes, so its outputs are made again.
constexpr const char* kCopyVersion = "copy 1";
constexpr const char* kPictureVersion = "picture 1";
constexpr const char* kSheetVersion = "sheet 1";
constexpr const char* kFontVersion = "font 1";
constexpr const char* kSoundVersion = "sound 2";
// Goes into the encoder and into the hash of JPEG pictures, so a new value makes those again and
// leaves PNG pictures alone.
constexpr int kJpegQuality = 90;

// Each kind has its version in hashJob(), its place in the order of runJobs() and its branch in
// execute(); a new kind needs all three.
enum class Kind { Copy, Picture, Sheet, Font, Sound };

// One unit of work, from source to outputs. discover() fills in the description, hashJob() the
// hash, and execute() the results. A running job belongs to a single worker, so its fields need no
// lock.
struct Job {
    Kind kind = Kind::Copy;
    std::string id;      // stable key in the state file
    std::string source;  // relative to the source folder, named in errors
    std::vector<fs::path> inputs;
    std::vector<std::string> outputs;  // relative to the output folder
    std::string extra;                 // further hashed content (settings, glyph set)
    std::string hash;
    // Font jobs
    FontSettings font;
    GlyphSet glyphs;
    // Output name without folder and ending: "fonts/main.fnt" gives "main".
    std::string fontPageBase;
    // Results
    std::vector<std::pair<std::string, std::string>> made;
    // Empty means the job succeeded; both the worker and run() decide by it.
    std::string error;
};

// Endings are compared as they stand, dot and case included, so ".TXT" does not match.
const std::set<std::string>& textExtensions() {
    static const std::set<std::string> ext = {".plist", ".ccbi", ".txt", ".json", ".xml", ".strings", ".csv"};
    return ext;
}

std::string rel(const fs::path& p, const fs::path& base) { return fs::relative(p, base).generic_string(); }

// Holds the state of a single run; the workers share it, and write to the report only under the
// lock in runJobs().
class Builder {
public:
    explicit Builder(const BuildOptions& opt) : _opt(opt) {}

    BuildReport run() {
        _state.load(_opt.stateFile);
        discover();
        // Errors found this early end the run before any output or the state file is touched.
        if (!_report.errors.empty()) return _report;
        checkConflicts();
        if (!_report.errors.empty()) return _report;
        for (Job& j : _jobs) j.hash = hashJob(j);

        // Pointers into _jobs stay valid because no job is added after discover().
        std::vector<Job*> todo;
        for (Job& j : _jobs) {
            auto it = _state.jobs.find(j.id);
            bool fresh = it != _state.jobs.end() && it->second.hash == j.hash;
            // A font's page files are known only once it is rendered: take them from the last run.
            if (fresh && j.kind == Kind::Font && !it->second.outputs.empty() && it->second.outputs[0] == j.outputs[0])
                j.outputs = it->second.outputs;
            // The hash does not cover the output names, so they are compared on their own.
            if (fresh && it->second.outputs != j.outputs) fresh = false;
            // An output deleted by hand makes its job stale although no source changed.
            for (const std::string& o : j.outputs)
                if (fresh && !fs::exists(_opt.outDir / o)) fresh = false;
            if (fresh) ++_report.upToDate;
            else todo.push_back(&j);
        }
        runJobs(todo);

        BuildState next;
        next.sources = _sourcesSeen;
        std::set<std::string> produced;
        for (Job& j : _jobs) {
            // Comes before the error check, so the outputs a failed job names are not swept away
            // below.
            for (const std::string& o : j.outputs) produced.insert(o);
            bool ran = std::find(todo.begin(), todo.end(), &j) != todo.end();
            if (ran && !j.error.empty()) {
                _report.errors.push_back(j.source + ": " + j.error);
                // A failed job gets no entry in the new state, so the next run finds nothing
                // recorded and tries it again.
                continue;
            }
            next.jobs[j.id] = BuildState::Job{j.hash, j.outputs};
        }
        // Outputs that no source makes any more.
        for (const auto& [id, old] : _state.jobs) {
            for (const std::string& o : old.outputs) {
                // An output may have moved to another job: when a copied bg.png is replaced by a
                // bg.png.svg source, the old job is gone but the file is still made, and stays.
                if (produced.count(o)) continue;
                std::error_code ec;
                // remove() returns false for a file that is already gone, so only real deletions
                // are counted.
                if (fs::remove(_opt.outDir / o, ec)) ++_report.removed;
                removeEmptyParents(_opt.outDir / o);
            }
        }
        std::string err;
        // Saved even when some jobs failed, so that those which succeeded are not repeated.
        if (!next.save(_opt.stateFile, err)) _report.errors.push_back(_opt.stateFile.string() + ": " + err);
        return _report;
    }

private:
    // Climbs from the deleted file's folder towards the output folder and stops at the first
    // folder that still holds something.
    void removeEmptyParents(fs::path p) {
        std::error_code ec;
        // The length check ends the climb where the spellings differ: with "out/" as output folder
        // the parent of "out/a.png" is "out", which is not equal but is shorter.
        for (p = p.parent_path(); p != _opt.outDir && p.string().size() > _opt.outDir.string().size();
             p = p.parent_path()) {
            if (!fs::is_empty(p, ec) || ec) break;
            fs::remove(p, ec);
        }
    }

    // Hashes a file at most once per run, and reads it only if its size or modification time
    // differs from the last run's record. The returned reference stays good because map entries do
    // not move when others are added.
    const std::string& contentHash(const fs::path& p) {
        // Absolute and normalised, so two spellings of one path share an entry.
        std::string key = fs::absolute(p).lexically_normal().string();
        auto seen = _sourcesSeen.find(key);
        if (seen != _sourcesSeen.end()) return seen->second.hash;
        std::error_code ec;
        BuildState::Source s;
        // The error-code forms return a marker value on failure where the others would throw.
        s.size = fs::file_size(p, ec);
        auto t = fs::last_write_time(p, ec);
        s.mtime = static_cast<std::int64_t>(t.time_since_epoch().count());
        auto old = _state.sources.find(key);
        if (old != _state.sources.end() && old->second.size == s.size && old->second.mtime == s.mtime) {
            s.hash = old->second.hash;
        } else {
            auto bytes = readFile(p);
            s.hash = bytes ? ContentHash().add(*bytes).hex() : "unreadable";
        }
        return _sourcesSeen.emplace(key, s).first->second.hash;
    }

    // Covers the kind's version, the path and content of each input, and the extra settings. A
    // renamed input therefore counts as a change even with the same content.
    std::string hashJob(Job& j) {
        ContentHash h;
        switch (j.kind) {
        case Kind::Copy: h.field(kCopyVersion); break;
        case Kind::Picture: h.field(kPictureVersion); break;
        case Kind::Sheet: h.field(kSheetVersion); break;
        case Kind::Font: h.field(kFontVersion); break;
        case Kind::Sound: h.field(kSoundVersion); break;
        }
        for (const fs::path& p : j.inputs) h.field(p.generic_string()).field(contentHash(p));
        h.field(j.extra);
        return h.hex();
    }

    void addJob(Job j) { _jobs.push_back(std::move(j)); }

    // Only lists and describes work. Misnamed sources become errors, which stop the run, or
    // warnings, which do not.
    void discover() {
        const fs::path resources = _opt.sourceDir / "Resources";
        const fs::path art = _opt.sourceDir / "art";
        for (const std::string& f : listFiles(resources)) {
            Job j;
            j.kind = Kind::Copy;
            // The kind in front keeps ids apart when files of different kinds have the same
            // relative path.
            j.id = "copy\x1f" + f;
            j.source = "Resources/" + f;
            j.inputs = {resources / f};
            j.outputs = {f};
            addJob(std::move(j));
        }
        discoverPictures(art / "pictures");
        discoverFont(art / "font", resources);
        for (const std::string& f : listFiles(art / "sounds")) {
            if (!endsWith(f, ".sound")) {
                // Notes kept beside the recipes are passed over without a warning.
                if (!endsWith(f, ".md") && !endsWith(f, ".txt"))
                    _report.warnings.push_back("art/sounds/" + f + ": not a sound recipe (NAME.sound), skipped");
                continue;
            }
            Job j;
            j.kind = Kind::Sound;
            j.id = "sound\x1f" + f;
            j.source = "art/sounds/" + f;
            j.inputs = {art / "sounds" / f};
            // Drops the six characters of ".sound" and keeps subfolders: "door/open.sound" becomes
            // "Sounds/door/open.mp3".
            j.outputs = {"Sounds/" + f.substr(0, f.size() - 6) + ".mp3"};
            addJob(std::move(j));
        }
    }

    // The name decides the job: a ".sheet" folder or a NAME.sheet.svg file makes a sheet,
    // NAME.png.svg or NAME.jpg.svg a single picture.
    void discoverPictures(const fs::path& root) {
        std::map<std::string, std::vector<std::string>> sheetFolders;  // folder (relative) -> files
        for (const std::string& f : listFiles(root)) {
            // The innermost ".sheet" folder on the path owns the file.
            std::string folder;
            // Each later match overwrites the earlier one: "ui.sheet/icons.sheet/a.png.svg" gives
            // first "ui.sheet", then "ui.sheet/icons.sheet".
            for (size_t pos = f.find(".sheet/"); pos != std::string::npos; pos = f.find(".sheet/", pos + 1))
                folder = f.substr(0, pos + 6);
            if (!folder.empty()) {
                // Set aside before the name tests below, so a NAME.png.svg in a sheet folder
                // becomes a frame and not a picture of its own.
                sheetFolders[folder].push_back(f);
                continue;
            }
            std::string src = "art/pictures/" + f;
            // Has to be tested before the plain ".svg" case, which would report it as an error.
            if (endsWith(f, ".sheet.svg")) {
                std::string base = f.substr(0, f.size() - 10);
                addSheet(src, base, {root / f});
            } else if (endsWith(f, ".png.svg") || endsWith(f, ".jpg.svg")) {
                Job j;
                j.kind = Kind::Picture;
                j.id = "picture\x1f" + f;
                j.source = src;
                j.inputs = {root / f};
                // Only ".svg" is cut off, so "bg.jpg.svg" makes "bg.jpg", and execute() picks the
                // encoder by that ending.
                j.outputs = {f.substr(0, f.size() - 4)};
                j.extra = endsWith(f, ".jpg.svg") ? "jpeg " + std::to_string(kJpegQuality) : "png";
                addJob(std::move(j));
            } else if (endsWith(f, ".svg")) {
                _report.errors.push_back(src +
                                         ": name it NAME.png.svg or NAME.jpg.svg, or put it in a NAME.sheet folder");
            } else if (!endsWith(f, ".md") && !endsWith(f, ".txt")) {
                // A stray file (a preview someone saved) is no source; it must not stop the build.
                _report.warnings.push_back(src + ": not an SVG source, skipped");
            }
        }
        // Sheet jobs wait until the listing is done, because a folder's files together form one
        // job.
        for (const auto& [folder, files] : sheetFolders) {
            std::vector<fs::path> inputs;
            for (const std::string& f : files) {
                if (endsWith(f, ".svg")) inputs.push_back(root / f);
                else if (!endsWith(f, ".md") && !endsWith(f, ".txt"))
                    _report.warnings.push_back("art/pictures/" + f + ": not an SVG source, skipped");
            }
            // "ui/hud.sheet" gives the base "ui/hud". A "ui/hud.sheet.svg" beside it gives the
            // same one, and checkConflicts() reports the clash.
            addSheet("art/pictures/" + folder, folder.substr(0, folder.size() - 6), inputs);
        }
    }

    void addSheet(const std::string& source, const std::string& base, std::vector<fs::path> inputs) {
        Job j;
        j.kind = Kind::Sheet;
        j.id = "sheet\x1f" + base;
        j.source = source;
        j.inputs = std::move(inputs);
        // runSheet() relies on this order: the plist first, the picture second.
        j.outputs = {base + ".plist", base + ".png"};
        // The picture's bare file name, "hud.png" for "ui/hud", which runSheet() hands to the
        // sheet builder; here it is hashed as well.
        j.extra = fs::path(base).filename().string() + ".png";
        addJob(std::move(j));
    }

    // font.txt: "output fonts/NAME.fnt", "font FILE" (absolute, or relative to art/font), "size N"
    // and any number of "text FILE" lines naming files of further strings the game shows.
    void discoverFont(const fs::path& dir, const fs::path& resources) {
        const fs::path settingsFile = dir / "font.txt";
        // The font is optional: without settings there is no font job.
        if (!fs::exists(settingsFile)) return;
        const std::string src = "art/font/font.txt";
        auto text = readFile(settingsFile);
        Job j;
        j.kind = Kind::Font;
        j.id = "font";
        j.source = src;
        // The settings file is itself an input, so any edit to it, even in a remark, renders the
        // font again.
        j.inputs = {settingsFile};
        std::string output;
        std::vector<std::string> textFiles;
        std::istringstream in(text ? *text : "");
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            ++n;
            // Cuts a remark; without a '#' find() returns npos and substr() keeps the whole line.
            line = line.substr(0, line.find('#'));
            std::istringstream ls(line);
            std::string key, value;
            if (!(ls >> key)) continue;
            // The value is the rest of the line, so file names may contain spaces.
            std::getline(ls >> std::ws, value);
            while (!value.empty() && (value.back() == ' ' || value.back() == '\r')) value.pop_back();
            if (key == "output") output = value;
            else if (key == "font")
                j.font.fontFiles.push_back(fs::path(value).is_absolute() ? value : (dir / value).string());
            else if (key == "size") j.font.size = std::atoi(value.c_str());
            else if (key == "text") textFiles.push_back(value);
            else {
                _report.errors.push_back(src + ":" + std::to_string(n) + ": unknown setting \"" + key + "\"");
                return;
            }
        }
        // atoi() gives 0 for text that is not a number, so "size big" is turned down here too.
        if (!endsWith(output, ".fnt") || j.font.fontFiles.empty() || j.font.size < 8 || j.font.size > 200) {
            _report.errors.push_back(src + ": needs \"output PATH.fnt\", \"font FILE\" and \"size N\" (8 to 200)");
            return;
        }
        for (const std::string& file : j.font.fontFiles) {
            if (!fs::exists(file)) {
                _report.errors.push_back(src + ": the font file " + file +
                                         " is missing (its Debian package is listed in scripts/packages.txt)");
                return;
            }
            // Hashing the font files makes a changed font render again under unchanged settings.
            j.inputs.push_back(file);
        }
        j.outputs = {output};
        std::string base = output.substr(0, output.size() - 4);
        j.fontPageBase = fs::path(base).filename().string();
        j.glyphs.addPrintableAscii("printable ASCII");
        size_t bad = 0;
        for (const std::string& t : textFiles) {
            fs::path p = dir / t;
            auto bytes = readFile(p);
            if (!bytes) {
                _report.errors.push_back(src + ": the text file art/font/" + t + " is missing");
                return;
            }
            if (!j.glyphs.addUtf8(*bytes, "art/font/" + t, bad)) {
                _report.errors.push_back("art/font/" + t + ": not UTF-8 at byte " + std::to_string(bad));
                return;
            }
        }
        // Every text under Resources/ may be shown: data files, conversation scripts, scene files.
        for (const std::string& f : listFiles(resources)) {
            std::string ext = fs::path(f).extension().string();
            if (!textExtensions().count(ext)) continue;
            auto bytes = readFile(resources / f);
            // Binary property lists begin with "bplist"; they are not text and would fail the
            // UTF-8 check.
            if (!bytes || bytes->rfind("bplist", 0) == 0) continue;
            if (!j.glyphs.addUtf8(*bytes, "Resources/" + f, bad))
                _report.errors.push_back("Resources/" + f + ": not UTF-8 at byte " + std::to_string(bad));
        }
        // The pages are named after the font and need as many outputs as pages; their count is
        // only known after rendering, so the font job's outputs are completed when it runs.
        std::string set;
        // The characters are hashed, not the texts: rewording a line with letters already in the
        // set leaves the font up to date, while one new letter renders it again.
        for (const auto& [c, origin] : j.glyphs.chars()) set += GlyphSet::encode(c);
        j.extra = "size " + std::to_string(j.font.size) + " " + output + " " + set;
        // Set here, before any worker starts; runFont() only reads it.
        _fontDir = fs::path(output).parent_path().generic_string();
        addJob(std::move(j));
    }

    // Example: Resources/ui/bg.png and art/pictures/ui/bg.png.svg both make ui/bg.png. Without
    // this check, whichever job finished last would win.
    void checkConflicts() {
        std::map<std::string, const Job*> owner;
        for (const Job& j : _jobs)
            for (const std::string& o : j.outputs) {
                // emplace() keeps the first owner, so the message names both sources.
                auto [it, inserted] = owner.emplace(o, &j);
                if (!inserted)
                    _report.errors.push_back(j.source + ": makes " + o + ", which " + it->second->source +
                                             " makes too");
            }
    }

    // Shares the stale jobs among threads and returns when all have finished, leaving errors in
    // the jobs for run() to collect.
    void runJobs(std::vector<Job*>& todo) {
        // The longest jobs (sounds, the font, sheets) start first.
        std::stable_sort(todo.begin(), todo.end(), [](const Job* a, const Job* b) {
            auto weight = [](Kind k) {
                switch (k) {
                case Kind::Sound: return 0;
                case Kind::Font: return 1;
                case Kind::Sheet: return 2;
                case Kind::Picture: return 3;
                case Kind::Copy: return 4;
                }
                return 5;
            };
            return weight(a->kind) < weight(b->kind);
        });
        // Zero jobs means one per core; hardware_concurrency() may itself return 0, hence the
        // floor of 1.
        unsigned n = _opt.jobs ? _opt.jobs : std::max(1u, std::thread::hardware_concurrency());
        // No more threads than jobs, but still one for an empty list.
        n = std::min<unsigned>(n, static_cast<unsigned>(std::max<size_t>(todo.size(), 1)));
        std::atomic<size_t> next{0};
        std::mutex mutex;
        auto worker = [&](unsigned index) {
            // fetch_add() hands each index to one thread only, so no job runs twice; a thread
            // leaves once its index is past the end.
            for (size_t i; (i = next.fetch_add(1)) < todo.size();) {
                Job& j = *todo[i];
                execute(j, index);
                if (j.error.empty()) {
                    for (auto& [path, bytes] : j.made) {
                        std::string err;
                        // A failed write fails the whole job and skips its remaining files.
                        if (!writeFileAtomic(_opt.outDir / path, bytes, err)) {
                            j.error = err;
                            break;
                        }
                    }
                }
                // Rendering and writing happen outside the lock, which covers only the shared
                // report and the messages.
                std::lock_guard lock(mutex);
                if (j.error.empty()) {
                    ++_report.built;
                    for (auto& m : j.made) _report.builtOutputs.push_back(m.first);
                    if (_opt.verbose)
                        for (auto& m : j.made) std::fprintf(stderr, "orvane-assets: made %s\n", m.first.c_str());
                }
                // Frees the bytes now, so finished pictures and sounds do not pile up until the
                // run ends.
                j.made.clear();
            }
        };
        std::vector<std::thread> threads;
        for (unsigned t = 0; t < n; ++t) threads.emplace_back(worker, t);
        for (auto& t : threads) t.join();
        // Threads finish in varying order; sorting gives the same report each time.
        std::sort(_report.builtOutputs.begin(), _report.builtOutputs.end());
    }

    // Leaves either finished bytes in made or a message in error; the worker does the writing to
    // the output folder.
    void execute(Job& j, unsigned worker) {
        switch (j.kind) {
        case Kind::Copy: {
            auto bytes = readFile(j.inputs[0]);
            if (!bytes) j.error = "cannot read the file";
            else j.made.emplace_back(j.outputs[0], std::move(*bytes));
            break;
        }
        case Kind::Picture: {
            SvgDocument doc;
            Image img;
            std::string bytes;
            // The failing step fills in the error itself, so leaving the switch is enough.
            if (!doc.load(j.inputs[0].string(), j.error) || !doc.render(img, j.error)) break;
            bool ok = endsWith(j.outputs[0], ".jpg") ? img.encodeJpeg(bytes, kJpegQuality, j.error)
                                                     : img.encodePng(bytes, j.error);
            if (ok) j.made.emplace_back(j.outputs[0], std::move(bytes));
            break;
        }
        case Kind::Sheet: runSheet(j); break;
        case Kind::Font: runFont(j); break;
        case Kind::Sound: {
            auto text = readFile(j.inputs[0]);
            SoundRecipe recipe;
            std::string mp3;
            if (!text) {
                j.error = "cannot read the file";
                break;
            }
            if (!SoundRecipe::parse(*text, recipe, j.error)) break;
            // A folder per worker, beside the state file, keeps sounds rendered at the same time
            // from sharing work files.
            fs::path work = _opt.stateFile.parent_path() / "assets-work" / ("w" + std::to_string(worker));
            if (SoundSynth::render(recipe, work.string(), mp3, j.error)) j.made.emplace_back(j.outputs[0], mp3);
            break;
        }
        }
    }

    // Gathers frames from all inputs, then packs them into one picture. The first failure drops
    // the whole sheet, so no sheet is written with frames lacking.
    void runSheet(Job& j) {
        std::vector<SheetFrame> frames;
        for (const fs::path& p : j.inputs) {
            std::string name = p.filename().string(), err;
            // A sheet folder's job names only the folder, so errors add the file they came from.
            std::string where = rel(p, _opt.sourceDir);
            SvgDocument doc;
            if (!doc.load(p.string(), err)) {
                j.error = where + ": " + err;
                return;
            }
            // A NAME.png.svg is one frame as a whole, "coin.png.svg" giving "coin.png"; any other
            // SVG supplies a frame for each one it lists.
            if (endsWith(name, ".png.svg")) {
                SheetFrame f;
                f.name = name.substr(0, name.size() - 4);
                f.source = where;
                if (!doc.render(f.image, err)) {
                    j.error = where + ": " + err;
                    return;
                }
                frames.push_back(std::move(f));
                continue;
            }
            if (doc.frames().empty()) {
                j.error = where + ": has no frames (elements whose id is a frame name ending in .png)";
                return;
            }
            for (const SvgFrame& fr : doc.frames()) {
                SheetFrame f;
                f.name = fr.name;
                f.source = where;
                if (!doc.renderFrame(fr, f.image, err)) {
                    j.error = where + ": " + err;
                    return;
                }
                frames.push_back(std::move(f));
            }
        }
        SpriteSheet sheet;
        std::string bytes;
        if (!sheet.build(std::move(frames), j.extra, j.error) || !sheet.picture().encodePng(bytes, j.error)) return;
        j.made.emplace_back(j.outputs[0], sheet.plist());
        j.made.emplace_back(j.outputs[1], std::move(bytes));
    }

    // Renders the font and completes the job's outputs with its pages.
    void runFont(Job& j) {
        FontOutput out;
        std::vector<std::string> errors;
        if (!BitmapFont::build(j.font, j.glyphs, j.fontPageBase, out, errors)) {
            std::string all;
            // Messages are joined on indented lines, so they appear together under the source that
            // run() puts in front.
            for (const std::string& e : errors) all += (all.empty() ? "" : "\n  ") + e;
            j.error = all;
            return;
        }
        j.made.emplace_back(j.outputs[0], out.fnt);
        for (auto& [file, bytes] : out.pages) {
            std::string path = _fontDir.empty() ? file : _fontDir + "/" + file;
            j.made.emplace_back(path, std::move(bytes));
            // Adding the page here gets it into the saved state, from which the next run takes the
            // list. The search avoids a second entry if the path is already there.
            if (std::find(j.outputs.begin(), j.outputs.end(), path) == j.outputs.end()) j.outputs.push_back(path);
        }
    }

    // A reference, so the options must outlive the builder.
    const BuildOptions& _opt;
    BuildState _state;
    // Becomes the source record of the next state, so files no longer used drop out of it.
    std::map<std::string, BuildState::Source> _sourcesSeen;
    std::vector<Job> _jobs;
    BuildReport _report;
    std::string _fontDir;
};

}  // namespace

BuildReport AssetBuilder::run() {
    // A new builder for each call: runs share nothing in memory and know of each other only
    // through the state file.
    Builder b(_opt);
    return b.run();
}

}  // namespace assets
