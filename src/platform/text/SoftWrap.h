#pragma once
// The lines a paragraph is wrapped into at a width, as Qt lays it out in a
// memo: the same lines, character for character, without Qt's cost on a
// long stretch that has no place to break. Wrapping at word boundaries or
// anywhere, Qt fills each line up to the next place it may break and only
// then, finding the line too wide, fills it anew letter by letter; on a
// stretch of 10,000 letters without a break it measures the rest of the
// stretch for every line, and a paragraph took seconds. Here a line that
// starts far from any place to break is filled letter by letter at once,
// which is what Qt arrives at, and a line with such a place within it is
// left to Qt.

#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

#include <vector>

namespace sitrel::platform {

struct WrappedLine {
    int start = 0;
    int length = 0;  // with the blanks the line ends in
};

std::vector<WrappedLine> wrapParagraph(const QString& text, const QFont& font, const QTextOption& option,
                                       const QList<QTextLayout::FormatRange>& formats, qreal width);

}  // namespace sitrel::platform
