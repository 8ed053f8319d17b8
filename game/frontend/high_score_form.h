#pragma once
// The high-score window: a fixed window without a caption, its background
// picture filling it, on which ShowHighScores prints the table, and an OK
// button that unloads it. Shown modeless beside the playing screen; there is
// one at most, loaded when first asked for.

#include <QPushButton>

#include "platform/form_print.h"

namespace vindrel {

class High_Score_Form : public platform::PrintForm {
    Q_OBJECT
public:
    // The loaded window, loading it (hidden) when it is not.
    static High_Score_Form& instance();
    // The loaded window, or nothing.
    static High_Score_Form* loaded();

    QPushButton* Command1 = nullptr;  // "OK"

    void Command1_Click();

private:
    High_Score_Form();
};

}  // namespace vindrel
