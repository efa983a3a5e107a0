#pragma once
// A PrintTarget seen by layout code written with QString texts: the texts go
// to the target as UTF-8. For the printouts of the window library.
#include "platform/print/PrintTarget.h"
#include "platform/text/Utf8.h"

#include <QString>

namespace sitrel::platform {

class PrintText {
public:
    explicit PrintText(PrintTarget& target) : m_t(target) {}
    void textOut(int x, int y, const QString& s) { m_t.textOut(x, y, toStd(s)); }
    int textWidth(const QString& s) const { return m_t.textWidth(toStd(s)); }

private:
    PrintTarget& m_t;
};

}  // namespace sitrel::platform
