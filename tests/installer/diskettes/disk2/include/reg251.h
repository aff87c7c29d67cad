/* 80C251 special function registers (fixture) */
sfr P0 = 0x80;
