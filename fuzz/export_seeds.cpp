// Writes the seed inputs made by the document builder: one document block
// per file into the export directory, the sample style sheets into the
// import directory. The fuzzers then start from inputs that reach the
// records instead of failing the header checks.
#include <cstdio>
#include <string>
#include <vector>

#include "document_builder.h"
#include "support/samples.h"

namespace {

bool Write(const std::string& path, const void* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s EXPORT_DIR IMPORT_DIR\n", argv[0]);
        return 2;
    }
    const std::string exportDir = argv[1], importDir = argv[2];
    std::vector<rv12::testing::SampleDocument> docs = rv12::testing::SampleDocuments();
    for (auto& doc : rv12::testing::RefusedDocuments()) docs.push_back(doc);
    for (const auto& doc : docs) {
        const std::vector<uint8_t> bytes = rv12::support::BuildDocument(doc.definition).bytes;
        if (!Write(exportDir + "/" + doc.name + ".doc", bytes.data(), bytes.size())) {
            std::perror(doc.name.c_str());
            return 1;
        }
    }
    const std::string css = rv12::testing::SampleStyleSheet();
    if (!Write(importDir + "/sample.css", css.data(), css.size())) {
        std::perror("sample.css");
        return 1;
    }
    return 0;
}
