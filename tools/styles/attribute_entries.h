// AttributeEntry items: what each id stands for, and the table payload.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "document_builder.h"
#include "style_lines.h"

namespace rv12css {

// The entry as a description shows it, with its meaning.
EntryLine DescribeEntry(const rv12::support::AttributeEntryDef& entry);

// A description's entry back to the entry; throws ToolError.
rv12::support::AttributeEntryDef ParseEntry(const Json& entry);

}  // namespace rv12css
