#ifndef FENPLOT_EVAL_H
#define FENPLOT_EVAL_H

/* libfenplot for callers that evaluate formulas: compile a text once, evaluate it at one
   point or over arrays of points, and read or clear the library's last error.

   These names are lower case and live in their own version node (FENPLOT_EVAL_1), beside
   the numbered exports of fenplot.h. Nothing is thrown across this boundary. Every call
   checks its arguments first; a call refused for a bad argument returns its code, records
   it in the last-error state and writes nothing into the caller's memory.

   Values, errors and random numbers are exactly those of the library's own evaluation:
   evaluating an array gives, point for point, the bits, the first error and the steps of
   the random generator (rnd) that evaluating point after point gives.

   Threads: compiling, freeing and the last-error calls belong to the library's one thread
   (fenplot.h). fenplot_expr_eval and fenplot_expr_eval_x/_xy/_xyz on separate handles may
   run on separate threads at the same time (never one handle on two threads at once, and
   not while a handle is compiled or freed); each thread keeps its own last-error state.
   Expressions that use rnd draw from the library's one generator: keep them on one thread.

   Codes: 0 success; 1 heap shortage; 10400 + n an expression error (the texts are the
   library's own: 10414 "division by zero", ...); 10425 a name already defined; and: */

#include <stddef.h>
#include <stdint.h>

#include <fenplot.h>

#ifdef __cplusplus
extern "C" {
#endif

#define FENPLOT_EVAL_BAD_ARGUMENT (-2) /* NULL text or array with points, negative count */
#define FENPLOT_EVAL_BAD_HANDLE (-3)   /* NULL, freed or never handed out */

/* ---- expression handles ---- */

/* A compiled expression, owned by the caller until fenplot_expr_free. */
typedef struct fenplot_expr fenplot_expr;

/* Compiles text in up to three variables named x_name, y_name, z_name (NULL or "": no such
   variable; names are cut to 8 characters, letter case ignored) with the parameters of
   graph's parameter list (NULL: none; the values at this moment are kept). Returns the
   handle, or NULL with the code in *code (code may be NULL) and in the last-error state,
   whose message says why. NULL text: FENPLOT_EVAL_BAD_ARGUMENT. */
fenplot_expr* fenplot_expr_compile(VZGRAPH graph, const char* text, const char* x_name,
                                   const char* y_name, const char* z_name, int* code);

/* Frees the handle: 0; NULL: does nothing and returns 0; a freed or unknown handle:
   FENPLOT_EVAL_BAD_HANDLE. */
int fenplot_expr_free(fenplot_expr* expr);

/* Evaluates at one point (the arguments of variables the expression lacks are ignored):
   0 with the value in *result, or the point's code with *result = 0. NULL result:
   FENPLOT_EVAL_BAD_ARGUMENT. */
int fenplot_expr_eval(fenplot_expr* expr, double x, double y, double z, double* result);

/* Evaluate at count points: x[k] (and y[k], z[k]) into results[k], with status[k] the
   point's code (0 for a value; an error gives results[k] = 0). status may be NULL. The
   variables a form does not give are 0. Returns the code of the first point that failed,
   also kept in the last-error state, or 0. count 0 does nothing and returns 0; a negative
   count, or a NULL array with count > 0: FENPLOT_EVAL_BAD_ARGUMENT. results and status
   must have room for count entries. */
int fenplot_expr_eval_x(fenplot_expr* expr, const double* x, ptrdiff_t count, double* results,
                        int16_t* status);
int fenplot_expr_eval_xy(fenplot_expr* expr, const double* x, const double* y, ptrdiff_t count,
                         double* results, int16_t* status);
int fenplot_expr_eval_xyz(fenplot_expr* expr, const double* x, const double* y, const double* z,
                          ptrdiff_t count, double* results, int16_t* status);

/* ---- the last-error state ---- */

/* The state the exports report through: a flag (set by a failure; while it is set ZEROIN,
   FMIN and FFT do nothing), the code of the last failure and its message. */
int fenplot_last_error_code(void);
int fenplot_last_error_flag(void); /* 1 while set, else 0 */
/* Copies the message (at most size - 1 characters and a zero) into buffer and returns its
   whole length; buffer NULL or size 0 copies nothing. */
size_t fenplot_last_error_message(char* buffer, size_t size);
/* Clears flag, code and message. */
void fenplot_last_error_clear(void);

#ifdef __cplusplus
}
#endif

#endif
