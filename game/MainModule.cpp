// SPDX-License-Identifier: MIT
#include "MainModule.h"

#include "Form1.h"

namespace MainModule {

void Main() {
  form1().Load();
  form1().Show();
}

}  // namespace MainModule
