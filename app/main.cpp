/*
 * Starts the program by handing the command line to runApplication.
 */
#include "startup.h"

int main(int argc, char** argv) { return kelo::runApplication(argc, argv); }
