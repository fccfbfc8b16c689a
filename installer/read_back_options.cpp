// The read-back of the logon key into options without a window.
#include "installer/read_back_options.h"

#include "platform/errors.h"

namespace orvanel {

namespace {

// The main window's option controls as it opens (ui/form1_design.cpp), for the read-back.
class ReadBackOptions final : public LogonOptionControls {
public:
    LogonOptions options{-1, false, false, "0", "0"};

    void SetDisplayMethod(int index) override { options.displayMethod = index; }
    void SetStretch(bool checked) override { options.stretch = checked; }
    void SetPositionGiven(bool checked) override { options.positionGiven = checked; }
    void SetOriginX(const std::string& text) override { options.originX = text; }
    void SetOriginY(const std::string& text) override { options.originY = text; }
};

} // namespace

LogonOptions ReadBackLogonOptions(const std::function<void(const std::string&)>& report) {
    ReadBackOptions controls;
    try {
        ReadLogonOptions(controls);
    } catch (const Error& error) {
        report(error.what());
    }
    return controls.options;
}

} // namespace orvanel
