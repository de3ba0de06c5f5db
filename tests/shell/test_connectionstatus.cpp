/*
 * Feeds state numbers to ConnectionStatus and compares colour, text, key and alive flag with one
 * table row per state; SCOPED_TRACE names the state whose row failed.
 */
#include <gtest/gtest.h>

#include "shell/uConnectionStatus.h"

TEST(ConnectionStatusTable, ColoursTextsAndHeartbeat) {
  struct Row {
    int State;
    TColor Color;
    const char* Text;
    const char* Key;
    bool Alive;
  };
  // State 7 expects the same values as state 0, so a number outside 0 to 2 reads as disconnected.
  const Row Rows[] = {{0, 0xC0C0C0, "Getrennt", "uterminal.sterdiscon", false},
                      {1, 0x00FFFF, "Verbinden...", "uterminal.sterconnecting", false},
                      {2, 0x00FF00, "Verbunden", "uterminal.sterconnec", true},
                      {7, 0xC0C0C0, "Getrennt", "uterminal.sterdiscon", false}};
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.State);
    const TConnectionStatus S = ConnectionStatus(R.State);
    EXPECT_EQ(S.ShapeColor, R.Color);
    EXPECT_EQ(S.Text->Str(), R.Text);
    EXPECT_STREQ(S.Text->Key(), R.Key);
    EXPECT_EQ(S.AliveVisible, R.Alive);
  }
}
