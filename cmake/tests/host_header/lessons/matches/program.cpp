// A program that reaches the host side: the layer check refuses it.
#include "parta/live_host.h"
