// Horizontal and vertical text alignment, shared by text labels and the text layout.
#pragma once

namespace eng {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

}  // namespace eng
