// A view definition file, read and compiled as the registry loads one: every field checked,
// every name resolved, every expression, format and the SQL parsed.

#include "fuzz_input.h"
#include "platform/dataview/model/compiled_view.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QString file = QStringLiteral("fuzz.json");
    fv::ViewRegistry registry;
    const fv::Result<void> loaded = registry.loadJson(fv::fuzz::bytesOf(data, size), file);
    if (loaded)
        static_cast<void>(registry.validateLinks());
    else
        fv::fuzz::require(loaded.error().where == file && !loaded.error().what.isEmpty(),
                          "a refused definition names its file and what is wrong",
                          loaded.error().toString());
    return 0;
}
