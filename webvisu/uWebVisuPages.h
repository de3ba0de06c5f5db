#pragma once
#include <string>

// The page producer: what a browser loads.
//   "/"              a page showing the run sheet with the instruments laid over it;
//                    its script polls "/pages" and reloads the pictures that changed
//   "/pages"         JSON: the timing, the run's "start" stamp, and per page number,
//                    x, y, width, height, visible and the picture's serial
//   "/page/N.png"    page N's last picture; a query after it (the page asks for
//                    "?v=<start>-<serial>") is ignored
//   "/favicon.ico", "/paused.png"  the two built-in pictures
// Registers these in RequestHandlers and DefaultRequestHandler.
void RegisterWebVisuPages();

// The answer of "/pages" as the store holds it now.
std::string PagesJson();
