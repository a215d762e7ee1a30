; A plain 48 KB test cartridge, as published games of that size are laid out: 0000h-BFFFh, its
; header at 4000h, no mapper and not one store to a bank switch address. Assembled with
;   pasmo --bin plain48_cartridge.asm plain48.rom
; The start code selects the cartridge in page 2 too and calls code there; each part writes its
; page's number into RAM at PROBES + page. A mapper forced onto it shows other bytes at 4000h,
; and the machine does not even find the cartridge.

PROBES: equ 0D000h              ; one byte per page, FFh until its code ran
DONE:   equ PROBES + 10h        ; AAh once both pages ran

        org 0
        ds 4000h, 0C9h          ; page 0 stays the BIOS's while the game runs: only filler

        db "AB"
        dw start
        ds 4010h - $, 0
start:
        include "cartridge_start.asm"
        ld a, 0
        ld (PROBES), a
        call page2
        ld a, 0AAh
        ld (DONE), a
forever: jr forever
        ds 8000h - $, 0FFh

page2:  ld a, 1
        ld (PROBES + 1), a
        ret
        ds 0C000h - $, 0FFh
