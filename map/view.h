// The 20 x 15 window onto the grid and the rules that move it.
#pragma once

constexpr int ViewColumns = 20;
constexpr int ViewRows = 15;

void ClampViewColumn();
void ClampViewRow();
void ShiftView(int dColumn, int dRow);
// One square per axis toward the focus box; false when neither axis moved.
bool StepViewToward(int column, int row);
void JumpViewTo(int column, int row);
