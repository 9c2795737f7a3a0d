#include "app/views/VantryApp.h"

int main(int argc, char* argv[]) { return vantry::VantryApp::run(argc, argv); }
