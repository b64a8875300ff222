// Cost of the per-call work of the page bridge that does not depend on the engine: the
// origin rule, the permission check and the decoding of a message. The baseline is a plain
// lookup of the same operation name in a map of the same size.

#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "config/page_permissions.hpp"
#include "core/access_check.hpp"
#include "core/page_call.hpp"

namespace {

const shell::Acl& acl() {
    static const shell::Acl table = varnelo::make_page_permissions();
    return table;
}

const std::optional<shell::Url> kBase = shell::Url::parse("https://varnelo.test/").value();
const std::optional<shell::Url> kOwnPage =
    shell::Url::parse("https://varnelo.test/invoices/17").value();

void BM_BaselineMapLookup(benchmark::State& state) {
    std::map<std::string, int, std::less<>> names;
    for (const auto& [name, entries] : acl().allowed) {
        names.emplace(name, 0);
    }
    std::string_view name = "notification.notify";
    for (auto _ : state) {
        benchmark::DoNotOptimize(names.find(name));
    }
}
BENCHMARK(BM_BaselineMapLookup);

void BM_CheckGrantedOperation(benchmark::State& state) {
    for (auto _ : state) {
        const auto origin = shell::origin_kind(kOwnPage, kBase);
        benchmark::DoNotOptimize(
            shell::check_access(acl(), "notification.notify", "main", "main", origin));
    }
}
BENCHMARK(BM_CheckGrantedOperation);

void BM_CheckRefusedOperation(benchmark::State& state) {
    for (auto _ : state) {
        const auto origin = shell::origin_kind(kOwnPage, kBase);
        benchmark::DoNotOptimize(shell::check_access(acl(), "shell.spawn", "main", "main", origin));
    }
}
BENCHMARK(BM_CheckRefusedOperation);

void BM_DecodeSmallMessage(benchmark::State& state) {
    const std::string body =
        R"({"call":"notification.notify","args":{"options":{"title":"Payment received","body":"Invoice 2026-0017"}}})";
    for (auto _ : state) {
        benchmark::DoNotOptimize(shell::decode_page_call(body));
    }
}
BENCHMARK(BM_DecodeSmallMessage);

}  // namespace

BENCHMARK_MAIN();
