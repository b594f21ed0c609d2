// Cost of one preferences read and one write on a WAL file, against an in-memory store.
//
// Every read goes to SQLite and every write is a synced commit, so these are the prices the
// game pays per call; the in-memory store is the baseline without the file. The ratios are
// printed after the table.
#include <benchmark/benchmark.h>

#include "common/ratio_reporter.h"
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

}  // namespace

int main(int argc, char** argv) {
    // Each file benchmark's time as a multiple of its in-memory one.
    iron::bench::RatioReporter reporter([](std::ostream& out, const iron::bench::RatioReporter& runs) {
        for (const char* what : {"readPerCall", "writePerCall"}) {
            auto ratio = runs.ratio(std::string(what) + "/wal_file", std::string(what) + "/in_memory");
            if (ratio)
                out << what << ": WAL file " << std::fixed << std::setprecision(1) << *ratio
                    << "x the in-memory store\n";
        }
    });
    return iron::bench::runBenchmarks(argc, argv, reporter);
}
