// The page's Content-Security-Policy allows its one script by hash.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace rv12css {

std::array<uint8_t, 32> Sha256(std::string_view bytes);
std::string Base64(const uint8_t* bytes, size_t size);

// "'sha256-...'", the policy's source expression for this script text.
std::string ScriptHashSource(std::string_view script);

}  // namespace rv12css
