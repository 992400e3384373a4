#include "box/program_main.h"
#include "platform/terminal/app.h"
#include "selvaran/program.h"

int main(int argc, char** argv) {
  return box::BoxMain<selvaran::Program>(argc, argv, platform::RunApp);
}
