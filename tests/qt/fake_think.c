/* SPDX-License-Identifier: MIT */
/*
 * A stand-in for the engine under its file name (../stand_in_engine.c) whose Think
 * answers whatever FAKE_THINK_ANSWER holds (0 when it is unset), whatever the board.
 * FAKE_CRASH names a way to bring the process down and FAKE_CRASH_IN the function
 * that does it ("Think" when it is unset; "load" for the library's constructor):
 *   segv    a store through a null pointer
 *   abort   abort()
 *   stack   a recursion that overflows the stack
 *   sent    SIGSEGV sent by another process (kill), while the function waits
 *   thread  a store through a null pointer on a thread that the library starts
 * FAKE_SAY_LOADED makes the constructor write "engine loaded" to stderr.
 */
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "stand_in_engine.h"

/* Deeper than any stack: the recursion stops only at a depth no stack reaches, and
 * the volatile frame keeps it from being folded into a loop. */
static int32_t overflow(int32_t depth) {
  volatile char frame[4096];
  frame[0] = (char)depth;
  if (depth == INT32_MAX) return frame[0];
  return overflow(depth + 1) + frame[0];
}

static void* storeThroughNull(void* unused) {
  (void)unused;
  *(volatile int32_t*)NULL = 1;
  return NULL;
}

void standInEntered(const char* function) {
  const char* how = getenv("FAKE_CRASH");
  const char* in = getenv("FAKE_CRASH_IN");
  if (how == NULL || strcmp(in != NULL ? in : "Think", function) != 0) return;
  if (strcmp(how, "segv") == 0) storeThroughNull(NULL);
  if (strcmp(how, "abort") == 0) abort();
  if (strcmp(how, "stack") == 0) (void)overflow(0);
  if (strcmp(how, "sent") == 0) {
    const pid_t self = getpid();
    if (fork() == 0) {
      kill(self, SIGSEGV);
      _exit(0);
    }
    for (;;) pause();
  }
  if (strcmp(how, "thread") == 0) {
    pthread_t thread;
    if (pthread_create(&thread, NULL, storeThroughNull, NULL) == 0) pthread_join(thread, NULL);
  }
}

__attribute__((constructor)) static void loaded(void) {
  if (getenv("FAKE_SAY_LOADED") != NULL) fputs("engine loaded\n", stderr);
  standInEntered("load");
}

int32_t standInThinkAnswer(void) {
  const char* answer = getenv("FAKE_THINK_ANSWER");
  return answer != NULL ? (int32_t)strtol(answer, NULL, 10) : 0;
}
