#include "diagnostics/export_names.h"

#include "base/filter_result.h"
#include "export/convert_record.h"

namespace rv12::diagnostics {

std::optional<std::string> ExportedSelector(const std::u16string& name) {
    try {
        return SelectorText(name);
    } catch (const FilterError&) {
        return std::nullopt;
    }
}

}  // namespace rv12::diagnostics
