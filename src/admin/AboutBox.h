#pragma once
// AboutBox: the About box with the program's title, version and credits.

#include <QDialog>

namespace wh {

// "Version 2.00 Revision 62": the minor version always with two digits.
QString versionLine(int major, int minor, int revision);

class AboutBox final : public QDialog {
    Q_OBJECT
  public:
    explicit AboutBox(QWidget* owner);
};

} // namespace wh
