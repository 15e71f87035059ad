/* SPDX-License-Identifier: MIT */
/*
 * gravcol.h -- the public interface of Gravcol, the Tesselin game engine.
 *
 * Gravcol owns one board of an upright four-in-a-row game, the rule by which
 * stones may be placed on it, the four-in-a-row test and the computer's choice
 * of move. A program loads the library (libGravcol.so.1, Gravcol.dll) and talks
 * to it through the seven functions below. There is one board per process,
 * shared by every caller in it, empty when the library is loaded.
 *
 * The board: 8 columns x 8 rows. Column x runs 0..7 left to right, row y runs
 * 0..7 top to bottom, so row 7 is the bottom row. Every function that takes a
 * cell takes the column first. A stone may rest only on the bottom row or
 * directly on another stone, so every column fills from row 7 upward.
 *
 * Cells are named by two different numbers; do not mix them up:
 *
 *            column x ->  0  1  2  3  4  5  6  7
 *     row y   0           0  1  2  3  4  5  6  7     position number
 *       |     1           8  9 10 11 12 13 14 15       = y * 8 + x
 *       v     ...                                     (Think's answer)
 *             6          48 49 50 51 52 53 54 55
 *             7          56 57 58 59 60 61 62 63     column = n % 8
 *                                                    row    = n / 8
 *
 *     cell index = x * 8 + y: the library's own storage order, column by
 *     column. Column 3, row 6 has cell index 30 but position number 51.
 *     Only position numbers cross this interface.
 *
 * Cell codes: GRAVCOL_EMPTY (0), GRAVCOL_FIRST (100), the side that moves first
 * in every game, and GRAVCOL_SECOND (200). A side is named by the code of its
 * stones, its player code.
 *
 * Calling rules, common to all seven functions:
 *  - Every argument is the address of a signed 32-bit integer owned by the
 *    caller. The library only reads through it and never writes; the address
 *    must be valid for the call.
 *  - On 32-bit Windows the functions are __stdcall (the callee removes its
 *    arguments) and exported under their plain names with ordinals 1 to 7, in
 *    the order of this header. Elsewhere they use the platform's C convention.
 *  - Columns and rows outside 0..7 are refused: the function answers 0 and
 *    touches nothing.
 *  - Nothing is thread-safe. Calls must not overlap; Think keeps trial stones
 *    on the board while it runs.
 */
#ifndef GRAVCOL_H
#define GRAVCOL_H

#include <stdint.h>

/* The calling convention: the Windows API's on 32-bit Windows, plain C elsewhere. */
#if defined(_WIN32) && !defined(_WIN64)
#define GRAVCOL_CALL __stdcall
#else
#define GRAVCOL_CALL
#endif

/* Exported from the library when it is built; nothing to do for a caller. */
#if defined(GRAVCOL_BUILDING_LIBRARY) && !defined(_WIN32)
#define GRAVCOL_API __attribute__((visibility("default")))
#else
#define GRAVCOL_API
#endif

/* Columns and rows of the board. */
#define GRAVCOL_SIZE 8

#define GRAVCOL_EMPTY 0
#define GRAVCOL_FIRST 100
#define GRAVCOL_SECOND 200

/* Think's answer when no column can take a stone. */
#define GRAVCOL_NO_CANDIDATE (-1)

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Placing stones ---------------------------------------------------- */

/*
 * setStone: place a stone of *player in column *column, row *row.
 * Result: 1 if the stone was placed; 0 if it was refused (the cell is taken,
 * the cell below it is empty, or the cell lies off the board).
 * Changes: on 1, that one cell now holds *player; on 0, nothing. Any code is
 * stored as given, and every code but 0 counts as a stone; placing code 0
 * "succeeds" and leaves the cell empty. It does not test for a win or keep
 * track of turns: call isEndGame afterwards.
 */
GRAVCOL_API int32_t GRAVCOL_CALL setStone(const int32_t* player, const int32_t* column,
                                          const int32_t* row);

/*
 * isSetStone: may a stone go to column *column, row *row?
 * Result: 1 if the cell is empty and either on the bottom row or on top of a
 * stone; 0 otherwise, and for a cell off the board. Changes nothing.
 */
GRAVCOL_API int32_t GRAVCOL_CALL isSetStone(const int32_t* column, const int32_t* row);

/*
 * initBord: empty all 64 cells, for a new game. The random-move percentage
 * and the random generator keep their state.
 */
GRAVCOL_API void GRAVCOL_CALL initBord(void);

/*
 * getBordState: the code stored in column *column, row *row: GRAVCOL_EMPTY,
 * or the player code of the stone there; 0 for a cell off the board.
 * Changes nothing.
 */
GRAVCOL_API int32_t GRAVCOL_CALL getBordState(const int32_t* column, const int32_t* row);

/* ---- Judging and choosing ---------------------------------------------- */

/*
 * isEndGame: is the cell in column *column, row *row part of four or more
 * stones of *player in a row, across, down or along either diagonal?
 * Call it for the stone just placed. Result: 1 or 0 (0 also when the cell
 * doesn't hold *player, or lies off the board). A full board without four in
 * a row gives 0: there is no draw. Changes nothing.
 * Two answers follow from how the test counts; callers may rely on both:
 *  - Down is counted from the cell downward only; the stones above it are
 *    not looked at. For the stone just placed that is its whole column, as
 *    the cell above the newest stone of a column is always empty; for a stone
 *    lower down it is not. On a board that holds only a column of four stones
 *    of one side, the top one answers 1 and the three below it 0; in a column
 *    of five, the top two answer 1 and the three below them 0.
 *  - Codes are compared for equality alone, so player code 0 counts runs of
 *    empty cells: on an empty board isEndGame(0, x, y) answers 1 for every
 *    cell. The game itself passes only GRAVCOL_FIRST and GRAVCOL_SECOND.
 */
GRAVCOL_API int32_t GRAVCOL_CALL isEndGame(const int32_t* player, const int32_t* column,
                                           const int32_t* row);

/*
 * Think: choose the computer's move for *player (100 plays against 200, any
 * other code against 100). Looks one stone ahead: scores the lowest empty cell
 * of every column that isn't full and takes the best, the leftmost among
 * equals; the random-move percentage (setRndPer) may replace that by a random
 * candidate.
 * Result: the chosen cell's position number (0..63: column = n % 8,
 * row = n / 8), or GRAVCOL_NO_CANDIDATE (-1) when every column is full.
 * Changes: nothing. Think places no stone (the caller plays the answer through
 * setStone); it puts trial stones on the board while it runs and removes them
 * before it returns.
 */
GRAVCOL_API int32_t GRAVCOL_CALL Think(const int32_t* player);

/*
 * setRndPer: set the random-move percentage that Think uses; 0 (the value at
 * load) means no random moves. Any value is taken as given. It is no
 * probability: Think takes its random branch when a random draw scaled to
 * 0 .. n-1, with n = 100 / *percent (truncated), gives 0. So 40 takes it on
 * exactly half the moves, 20 on a little over a fifth, and anything from 51
 * up, or -51 and below, on every move; a negative value acts like its
 * absolute value. The random branch picks any candidate, the best included.
 */
GRAVCOL_API void GRAVCOL_CALL setRndPer(const int32_t* percent);

/* ---- Function types, for programs that bind the library at run time ---- */

typedef int32_t(GRAVCOL_CALL* gravcol_setStone_fn)(const int32_t*, const int32_t*, const int32_t*);
typedef int32_t(GRAVCOL_CALL* gravcol_isSetStone_fn)(const int32_t*, const int32_t*);
typedef void(GRAVCOL_CALL* gravcol_initBord_fn)(void);
typedef int32_t(GRAVCOL_CALL* gravcol_getBordState_fn)(const int32_t*, const int32_t*);
typedef int32_t(GRAVCOL_CALL* gravcol_isEndGame_fn)(const int32_t*, const int32_t*, const int32_t*);
typedef int32_t(GRAVCOL_CALL* gravcol_Think_fn)(const int32_t*);
typedef void(GRAVCOL_CALL* gravcol_setRndPer_fn)(const int32_t*);

#ifdef __cplusplus
}
#endif

#endif /* GRAVCOL_H */
