// Two signals at moments spread over a whole `svgfilter export`, trial after
// trial, each outcome held against the files on the disk: what the tool says
// (its exit status, standard output and error) must be what it left.
//
//   interrupt_trials [--trials 400] [--folder /tmp] [--tool PATH] [--objects 20000]
//
// The trials turn through eight set-ups: with and without pictures (twelve
// bitmaps before the rectangles), with the style sheet external or in the
// document, and over an earlier export of the same name or none (the earlier
// files are marked, so that one put back tells itself from one written
// again). Each trial sends its first signal at a moment over the whole run
// (half of them in its last quarter, where the files are put in place) and
// its second some moment after it (none: both while the tool is stopped).
// The counts of each outcome are printed by set-up; any outcome that does
// not match the disk is printed whole, and makes the exit status 1.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;  // relative path -> bytes ("/" ends a folder)

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every file under the folder, one level of folders deep.
Files Snapshot(const fs::path& folder) {
    Files files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory()) {
            files[name + "/"] = "";
            for (const auto& inner : fs::directory_iterator(entry.path(), error))
                files[name + "/" + inner.path().filename().string()] = ReadFile(inner.path());
        } else {
            files[name] = ReadFile(entry.path());
        }
    }
    return files;
}

void Restore(const fs::path& folder, const Files& files) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& [name, bytes] : files) {
        if (name.back() == '/') {
            fs::create_directories(folder / name);
        } else {
            WriteFile(folder / name, bytes);
        }
    }
}

// The files of `files` under `prefix` ("d.css", "d_Images/").
Files Part(const Files& files, const std::string& prefix) {
    Files part;
    for (const auto& [name, bytes] : files)
        if (name.compare(0, prefix.size(), prefix) == 0) part[name] = bytes;
    return part;
}

std::string Description(int pictures, int rectangles, const std::string& image) {
    std::string objects;
    const auto add = [&](const std::string& object) { objects += (objects.empty() ? "" : ",\n") + object; };
    for (int i = 0; i < pictures; ++i)
        add(R"({"kind": "bitmap", "image": ")" + image + R"(", "x": 0, "y": 0, "width": 1, "height": 1})");
    for (int i = 0; i < rectangles; ++i) {
        char colour[8];
        std::snprintf(colour, sizeof colour, "%06X", (i * 2654435761u) & 0xFFFFFF);
        add(R"({"kind":"rectangle","x":0.1,"y":0.1,"width":0.5,"height":0.5,"fill":{"kind":"uniform","colour":"#)" +
            std::string(colour) + "\"}}");
    }
    return R"({"format": "svgfilter-drawing", "version": 1, "unit": "in", "page": {"width": 1, "height": 1},
 "layers": [{"name": "L", "objects": [)" +
           objects + "]}]}";
}

struct Outcome {
    int status = -1;  // the exit status, or -1 for a process the signal ended
    int signal = 0;   // the signal that ended it
    std::string out, err;
};

struct Tool {
    std::string path;
    fs::path work;

    // Starts the tool; returns once it runs (its exec closed the pipe), so
    // that no signal ends the copy of this program before it.
    pid_t Start(const std::vector<std::string>& args) const {
        std::fflush(stdout);
        int started[2];
        if (::pipe2(started, O_CLOEXEC) != 0) return -1;
        const pid_t child = ::fork();
        if (child != 0) {
            ::close(started[1]);
            char byte;
            while (::read(started[0], &byte, 1) < 0 && errno == EINTR) {
            }
            ::close(started[0]);
            return child;
        }
        ::setenv("TMPDIR", (work / "tmp").c_str(), 1);
        std::freopen((work / "stdout.txt").c_str(), "w", stdout);
        std::freopen((work / "stderr.txt").c_str(), "w", stderr);
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }

    Outcome Wait(pid_t child) const {
        Outcome outcome;
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
        outcome.out = ReadFile(work / "stdout.txt");
        outcome.err = ReadFile(work / "stderr.txt");
        return outcome;
    }
};

struct SetUp {
    bool pictures, external, earlier;
    std::string Name() const {
        return std::string(pictures ? "pictures" : "shapes") + (external ? ", external sheet" : ", sheet inside") +
               (earlier ? ", over an earlier export" : ", first export");
    }
};

// What the files show: the earlier state, the new one, or the new sheet and
// images beside the earlier document; the message must say the same.
std::string Judge(const Outcome& o, const Files& before, const Files& after, const Files& complete,
                  const std::string& out, bool* matches) {
    const std::string sheet = "d.css", images = "d_Images/";
    const std::string interrupted = "svgfilter: " + out + ": the export was interrupted";
    *matches = false;
    if (o.status == 0) {
        *matches = o.out == "wrote " + out + "\n" && o.err.empty() && after == complete;
        return "completed";
    }
    if (o.status != 0 && o.out == "wrote " + out + "\n" && o.err.empty()) {
        // After the command had told its end: all is in place.
        *matches = after == complete;
        return "wrote, then ended by the signal";
    }
    if (o.status < 0) {
        *matches = after == before && o.out.empty() && o.err.empty();
        return "ended by the signal before the tool took it";
    }
    if (o.err == interrupted + "; nothing is written\n") {
        *matches = o.out.empty() && after == before;
        return "nothing is written";
    }
    if (o.err == interrupted + " once it was written; it stays in place\n") {
        *matches = (o.out.empty() || o.out == "wrote " + out + "\n") && after == complete;
        return "written, it stays";
    }
    const std::string stays = interrupted + "; ";
    if (o.err.compare(0, stays.size(), stays) == 0 && o.out.empty()) {
        // The document as before; the sheet and images as the message names
        // them: new where named, as before where not.
        const bool namesSheet = o.err.find("the style sheet ") != std::string::npos;
        const bool namesImages = o.err.find("the image files in ") != std::string::npos;
        Files expected = before;
        for (const std::string& part : {sheet, images}) {
            const bool named = part == sheet ? namesSheet : namesImages;
            if (!named) continue;
            for (auto it = expected.begin(); it != expected.end();)
                it = it->first.compare(0, part.size(), part) == 0 ? expected.erase(it) : std::next(it);
            for (const auto& [name, bytes] : Part(complete, part)) expected[name] = bytes;
        }
        // Earlier images the new export does not write again stay too.
        if (namesImages)
            for (const auto& [name, bytes] : Part(before, images)) expected.try_emplace(name, bytes);
        *matches = after == expected && (namesSheet || namesImages);
        return "sheet or images stay";
    }
    return "unexplained";
}

int Main(int argc, char** argv) {
    int trials = 400;
    int objects = 20000;
    fs::path folder = "/tmp";
    std::string toolPath = SVGFILTER_TOOL;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--trials") {
            trials = std::max(1, std::atoi(argv[i + 1]));
        } else if (flag == "--objects") {
            objects = std::max(1, std::atoi(argv[i + 1]));
        } else if (flag == "--folder") {
            folder = argv[i + 1];
        } else if (flag == "--tool") {
            toolPath = argv[i + 1];
        } else {
            std::fprintf(stderr, "interrupt_trials: unknown flag %s\n", argv[i]);
            return 2;
        }
    }
    const fs::path work = folder / ("interrupt-trials-" + std::to_string(::getpid()));
    fs::create_directories(work / "tmp");
    const Tool tool{toolPath, work};
    const std::string image = SVGFILTER_SOURCE_DIR "/examples/sample-landscape.png";
    WriteFile(work / "pictures.json", Description(12, objects, image));
    WriteFile(work / "shapes.json", Description(0, objects, image));
    const fs::path outFolder = work / "out";
    const std::string out = (outFolder / "d.svg").string();

    std::mt19937 random(12345);
    const int signals[] = {SIGINT, SIGTERM, SIGHUP};
    const double gaps[] = {0, 0.0002, 0.001, 0.005, 0.02, 0.1};
    std::map<std::string, std::map<std::string, int>> counts;
    int unexplained = 0;
    int trial = 0;
    for (int round = 0; trial < trials; ++round) {
        const SetUp setUp{(round & 1) != 0, (round & 2) != 0, (round & 4) != 0};
        const std::string input = (work / (setUp.pictures ? "pictures.json" : "shapes.json")).string();
        std::vector<std::string> args{"export", input, out, "--png", "--css", setUp.external ? "external" : "internal"};
        // The files an earlier export leaves, each marked; then the files a
        // whole export leaves over them, and how long it takes.
        Restore(outFolder, {});
        Files before;
        if (setUp.earlier) {
            if (tool.Wait(tool.Start(args)).status != 0) {
                std::fprintf(stderr, "interrupt_trials: the tool failed: %s\n", ReadFile(work / "stderr.txt").c_str());
                return 1;
            }
            for (auto& [name, bytes] : Snapshot(outFolder)) before[name] = name.back() == '/' ? "" : "earlier " + name;
        }
        Restore(outFolder, before);
        std::vector<double> times;
        for (int i = 0; i < 3; ++i) {
            Restore(outFolder, before);
            const auto start = std::chrono::steady_clock::now();
            tool.Wait(tool.Start(args));
            times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        const Files complete = Snapshot(outFolder);
        std::sort(times.begin(), times.end());
        const double whole = times[1];
        // Eight set-ups in turn, so many trials each round.
        for (int i = 0; i < 25 && trial < trials; ++i, ++trial) {
            Restore(outFolder, before);
            const double at = (i % 2 == 0 ? std::uniform_real_distribution<double>(0, 1.05)(random)
                                          : std::uniform_real_distribution<double>(0.75, 1.05)(random)) *
                              whole;
            const double gap = gaps[random() % std::size(gaps)];
            const int first = signals[random() % 3], second = signals[random() % 3];
            const pid_t child = tool.Start(args);
            std::this_thread::sleep_for(std::chrono::duration<double>(at));
            if (gap == 0) {
                ::kill(child, SIGSTOP);
                ::kill(child, first);
                ::kill(child, second);
                ::kill(child, SIGCONT);
            } else {
                ::kill(child, first);
                std::this_thread::sleep_for(std::chrono::duration<double>(gap));
                ::kill(child, second);
            }
            const Outcome outcome = tool.Wait(child);
            bool matches = false;
            std::string kind = Judge(outcome, before, Snapshot(outFolder), complete, out, &matches);
            // Signals that wait for the tool (stopped, or holding them while
            // it puts files in place) come in the order of their numbers.
            if (outcome.status > 0 && outcome.status != 128 + first && outcome.status != 128 + second)
                matches = false;
            if (!fs::is_empty(work / "tmp")) matches = false;
            fs::remove_all(work / "tmp");
            fs::create_directories(work / "tmp");
            if (!matches) {
                ++unexplained;
                kind += " (DOES NOT MATCH THE DISK)";
                std::printf("trial %d, %s: signals %d then %d after %.4f s (+%.4f s): status %d, signal %d\n"
                            "  stdout: %s  stderr: %s\n",
                            trial, setUp.Name().c_str(), first, second, at, gap, outcome.status, outcome.signal,
                            outcome.out.c_str(), outcome.err.c_str());
            }
            ++counts[setUp.Name()][kind];
        }
    }
    std::printf("%-48s %-44s %s\n", "set-up", "outcome", "trials");
    for (const auto& [setUp, kinds] : counts)
        for (const auto& [kind, count] : kinds) std::printf("%-48s %-44s %d\n", setUp.c_str(), kind.c_str(), count);
    std::printf("%d trials, %d whose outcome does not match the disk\n", trials, unexplained);
    fs::remove_all(work);
    return unexplained == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    return Main(argc, argv);
}
