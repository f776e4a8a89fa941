// Registration of the input tests' reader component.
#include "input_test_support.h"

using gs::test::InputReader;
GS_REGISTER_COMPONENT(InputReader)
