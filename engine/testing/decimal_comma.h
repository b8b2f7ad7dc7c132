// Runs tests with the process in a decimal-comma locale, as a host that sets
// its locale from the environment would, and puts the old locale back after.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace ril {

// Switches the process to "de_DE.UTF-8" and checks that printf then writes a
// decimal comma. A missing locale fails the test under CI (test.sh makes it)
// and skips it elsewhere.
void enter_decimal_comma_locale();

// The fixture Host with every test run in the decimal-comma locale.
template <class Host>
class DecimalCommaHost : public Host {
protected:
    void SetUp() override
    {
        Host::SetUp();
        saved_locale_ = std::setlocale(LC_ALL, nullptr);
        enter_decimal_comma_locale();
    }
    void TearDown() override
    {
        std::setlocale(LC_ALL, saved_locale_.c_str());
        Host::TearDown();
    }

private:
    std::string saved_locale_;
};

}  // namespace ril
