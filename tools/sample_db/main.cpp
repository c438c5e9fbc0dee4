// build_sample_db: builds the sample law database from its sources.
//
//   build_sample_db --settings <statora.conf> --sources <data dir>
//                   --licenses <licence dir> --out <dir> [--many-acts <n>]
//   build_sample_db --settings <statora.conf> --sources <data dir> --print-lists
//   build_sample_db --settings <statora.conf> --synthetic <file> [--scale]
#include <cstdio>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>

#include "core/installation_settings.h"
#include "sample_builder.h"
#include "synthetic.h"

namespace {
constexpr char kUsage[] =
    "usage: build_sample_db --settings <statora.conf> --sources <data dir>\n"
    "                       --licenses <licence dir> --out <dir> [--many-acts <n>]\n"
    "       build_sample_db --settings <statora.conf> --sources <data dir> --print-lists\n"
    "       build_sample_db --settings <statora.conf> --synthetic <file> [--scale]\n";

// "--name value" pairs, "--print-lists" and "--scale"; false on anything else.
// "--many-acts" adds that many copies of the first act (benchmarks).
bool readArguments(int argc, char** argv, std::map<std::string, std::string>& args) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--print-lists" || name == "--scale") {
            args[name] = "";
        } else if (name == "--settings" || name == "--sources" || name == "--licenses" ||
                   name == "--out" || name == "--synthetic" || name == "--many-acts") {
            if (i + 1 == argc) return false;
            args[name] = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

bool has(const std::map<std::string, std::string>& args, const char* name) {
    return args.count(name) != 0;
}

int run(const std::map<std::string, std::string>& args) {
    const std::string settings = args.at("--settings");
    if (has(args, "--synthetic")) {
        sample_db::buildSyntheticDatabase(settings, args.at("--synthetic"), {},
                                          has(args, "--scale"));
        return 0;
    }
    sample_db::SourceFolders folders{args.at("--sources"),
                                     has(args, "--licenses") ? args.at("--licenses") : ""};
    if (has(args, "--print-lists")) {
        std::cout << sample_db::preparationListsSource(settings, folders);
        return 0;
    }
    const int manyActs = has(args, "--many-acts") ? std::stoi(args.at("--many-acts")) : 0;
    sample_db::buildSampleDatabase({settings, folders, args.at("--out"), manyActs});
    return 0;
}

// Whether the arguments name exactly one of the three modes with what it needs.
bool complete(const std::map<std::string, std::string>& args) {
    const int modes =
        int(has(args, "--synthetic")) + int(has(args, "--print-lists")) + int(has(args, "--out"));
    if (!has(args, "--settings") || modes != 1) return false;
    if (has(args, "--scale") && !has(args, "--synthetic")) return false;
    if (has(args, "--many-acts") && !has(args, "--out")) return false;
    if (has(args, "--print-lists")) return has(args, "--sources");
    if (has(args, "--out")) return has(args, "--sources") && has(args, "--licenses");
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> args;
    if (!readArguments(argc, argv, args) || !complete(args)) {
        std::cerr << kUsage;
        return 2;
    }
    try {
        return run(args);
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::cerr << "build_sample_db: " << e.what() << "\n";
        return 1;
    }
}
