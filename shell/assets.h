// Loads every picture before the first frame and releases them after the
// last, in fixed orders, with the start values that go with them.
#pragma once

void LoadAssets();
void ReleaseAssets();
