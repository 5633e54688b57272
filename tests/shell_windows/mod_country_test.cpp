/*
 * Checks that GetLocaleString gives back the decimal separator the backend reports, and an empty
 * string when it reports none.
 */
#include <optional>
#include <string>

#include "program_fixture.h"
#include "shell_windows/mod_country.h"

namespace sonvela {
namespace {

using ModCountry = ProgramFixture;

TEST_F(ModCountry, GetLocaleStringReturnsTheTextWithoutItsTerminator) {
    const struct {
        std::optional<std::string> reported;
        std::string expected;
    } cases[] = {{",", ","}, {".", "."}, {"::", "::"}, {"", ""}, {std::nullopt, ""}};
    for (const auto& c : cases) {
        hb.SetLocaleDecimal(c.reported);
        // A new runtime per case, made after the value is set.
        ui::Runtime rt2(hb);
        EXPECT_EQ(GetLocaleString(rt2, 0, kLocaleDecimalSep), c.expected);
    }
}

}  // namespace
}  // namespace sonvela
