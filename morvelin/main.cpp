#include "box/program_main.h"
#include "morvelin/program.h"
#include "platform/terminal/app.h"

int main(int argc, char** argv) {
  return box::BoxMain<morvelin::Program>(argc, argv, platform::RunApp);
}
