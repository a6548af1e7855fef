#ifndef FENWIN_WINDOW_HANDLES_H
#define FENWIN_WINDOW_HANDLES_H

/* Opaque handles of the window half, the same type in C and C++. A handle is a token, not
   an address: a destroyed window's (or menu's, or module's) handle is never handed out
   again while the program runs, so a stale handle is recognised and refused. NULL is no
   object. */

typedef struct FwWindowTag* FwWindow;
typedef struct FwMenuTag* FwMenu;
typedef struct FwModuleTag* FwModule;
typedef struct FwCursorTag* FwCursor;
typedef struct FwIconTag* FwIcon;

#endif
