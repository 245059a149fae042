/*
 * Carries the core's notices into JavaScript, decoding texts from WebAssembly memory into strings
 * first.
 */
#include "web/WebHost.h"

#include <emscripten/emscripten.h>

// Each hands on to the page's object Module.page (web/site/painter.js).
EM_JS(void, pageStatusText, (const char* text, int length), {
    Module.page.statusText(UTF8ToString(text, length));
});
// Field 0 is the left colour, 1 the right.
EM_JS(void, pageShowColor, (int field, int index), { Module.page.showColor(field, index); });
// Lengths count bytes, as a string_view's text need not end in a zero.
EM_JS(void, pageMessage, (const char* title, int titleLength, const char* text, int textLength), {
    Module.page.message(UTF8ToString(title, titleLength), UTF8ToString(text, textLength));
});
EM_JS(void, pageShowCanvas, (), { Module.page.showCanvas(); });
