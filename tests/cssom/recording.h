// Selectors and declarations that note their destruction, so tests can see
// what was freed and in which order.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "cssom/declaration.h"
#include "cssom/selector.h"

namespace rv12::testing {

using DeletionLog = std::vector<std::string>;

class RecordingSelector : public SimpleSelector {
public:
    RecordingSelector(std::string name, DeletionLog& log)
        : SimpleSelector(std::move(name)), log_(log) {}
    ~RecordingSelector() override { log_.push_back("selector " + GetText()); }

private:
    DeletionLog& log_;
};

class RecordingDeclaration : public Declaration {
public:
    RecordingDeclaration(PropertyId id, std::string value, DeletionLog& log)
        : Declaration(id, std::move(value)), log_(log) {}
    ~RecordingDeclaration() override { log_.push_back("declaration " + GetValue()); }

private:
    DeletionLog& log_;
};

}  // namespace rv12::testing
