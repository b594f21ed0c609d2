// Cost of one preferences read and one write on a WAL file, against an in-memory store.
//
// Every read goes to SQLite and every write is a synced commit, so these are the prices the
// game pays per call; the in-memory store is the baseline without the file. The ratios are
// printed after the table.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <iomanip>
#include <map>
#include <stdexcept>

#include "platform/prefs/prefs.h"

namespace {

namespace fs = std::filesystem;

/// A store in a temporary directory removed at exit, or an in-memory one.
class BenchStore {
  public:
    explicit BenchStore(bool onDisk) {
        if (!onDisk) {
            store_ = iron::PrefsStore::inMemory();
        } else {
            std::string pattern = (fs::temp_directory_path() / "ironshift-bench-XXXXXX").string();
            if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
            dir_ = pattern;
            std::string error;
            store_ = iron::PrefsStore::open(dir_ / "prefs.sqlite3", error);
            if (!store_) throw std::runtime_error(error);
        }
        store_->write("TotalCash", 200);
    }
    ~BenchStore() {
        store_.reset();
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    iron::PrefsStore& operator*() { return *store_; }

  private:
    fs::path dir_;
    std::unique_ptr<iron::PrefsStore> store_;
};

void readPerCall(benchmark::State& state, bool onDisk) {
    BenchStore store(onDisk);
    for (auto _ : state) benchmark::DoNotOptimize((*store).read("TotalCash", 200));
}

void writePerCall(benchmark::State& state, bool onDisk) {
    BenchStore store(onDisk);
    int32_t value = 0;
    for (auto _ : state) (*store).write("TotalCash", ++value);
}

BENCHMARK_CAPTURE(readPerCall, in_memory, false);
BENCHMARK_CAPTURE(readPerCall, wal_file, true);
BENCHMARK_CAPTURE(writePerCall, in_memory, false);
BENCHMARK_CAPTURE(writePerCall, wal_file, true);

/// The console table, then each file benchmark's time as a multiple of its in-memory one.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Colours only on a terminal, so logs of `make bench` stay plain text.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred) perCall_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* what : {"readPerCall", "writePerCall"}) {
            auto file = perCall_.find(std::string(what) + "/wal_file");
            auto memory = perCall_.find(std::string(what) + "/in_memory");
            if (file == perCall_.end() || memory == perCall_.end() || memory->second <= 0) continue;
            GetOutputStream() << what << ": WAL file " << std::fixed << std::setprecision(1)
                              << file->second / memory->second << "x the in-memory store\n";
        }
    }

  private:
    std::map<std::string, double> perCall_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
