// Placeholder until the import lands: answers GeneralFailure.
#include "import/import_job.h"

#include "filter/filter_result.h"

namespace rv12 {

ImportJob::ImportJob(uintptr_t, uintptr_t, const void* text, void** slot, uintptr_t, uintptr_t)
    : text_(text), slot_(slot) {}
ImportJob::~ImportJob() = default;
void ImportJob::RunImport() { Fail(FilterResult::GeneralFailure); }

}  // namespace rv12
