#pragma once
class QPushButton;

// Keeps a push button exactly as wide as its caption (and icon and menu
// arrow) as the skin draws it: a width counted in pixels at build time cut
// "..." to "." and "今日统计(F3)" to "}日统计(F3" once the skin's padding and
// font came in. The width follows later changes of font and skin; a caption
// set later is measured at the next showing.
namespace CaptionFit {
void button(QPushButton *button);
}
