// A host header of the fixture tree.
#pragma once
