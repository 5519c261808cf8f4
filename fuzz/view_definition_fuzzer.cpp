// A view definition file, read and compiled as the registry loads one: every field checked,
// every name resolved, every expression, format and the SQL parsed.

#include "fuzz_input.h"
#include "platform/dataview/model/compiled_view.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QString file = QStringLiteral("fuzz.json");
    fv::ViewRegistry registry;
    QString error;
    if (registry.loadJson(fv::fuzz::bytesOf(data, size), file, &error))
        registry.validateLinks(&error);
    else
        fv::fuzz::require(error.startsWith(file + QStringLiteral(": ")),
                          "a refused definition names its file and what is wrong", error);
    return 0;
}
