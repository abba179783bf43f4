// The console's own printf formatter. The game's formats rely on behaviour that the C library
// leaves undefined, so none of it is handed to the C library.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace platform {

// The longest field width honoured; a conversion asking for more is not a valid one.
inline constexpr int max_field_width = 1024;

// `format` with each %d replaced by the next of `values`: flags '-' (left-align), '+' (always a
// sign), ' ' (a space where no sign), '0' (pad with zeros), '#' (nothing for %d), then a decimal
// width. "%%" gives '%'. A '%' that starts no valid conversion, a trailing one included, is
// printed with all the rest of the format unchanged, and nothing further is converted: so
// "%3d % Complete" with 0 gives "  0 % Complete". A %d without a value left shows 0.
std::string format_text(std::string_view format, std::span<const int> values);

}  // namespace platform
