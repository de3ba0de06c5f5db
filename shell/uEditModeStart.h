#pragma once

// Edit mode's part of the start-up: edit mode bound to the run sheet, the
// element hooks, the run sheet's key hook, the language update and the copy
// and paste object. Run right after the run sheet exists, before the first
// sheet is made.
void BindEditMode();
