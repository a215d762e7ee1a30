; A plain 48 KB test cartridge, as published games of that size are laid out: 0000h-BFFFh, its
; header at 4000h, no mapper and not one store to a bank switch address. Assembled with
;   pasmo --bin plain48_cartridge.asm plain48.rom
; The start code selects the cartridge in page 2 too and calls code there; each part writes its
; page's number into RAM at PROBES + page. A mapper forced onto it shows other bytes at 4000h,
; and the machine does not even find the cartridge.

RSLREG: equ 0138h               ; A := the primary slot register
ENASLT: equ 0024h               ; select slot A in the page of address H
EXPTBL: equ 0FCC1h              ; per primary slot: 80h when it is expanded
SLTTBL: equ 0FCC5h              ; per primary slot: its secondary slot register
PROBES: equ 0D000h              ; one byte per page, FFh until its code ran
DONE:   equ PROBES + 10h        ; AAh once both pages ran

        org 0
        ds 4000h, 0C9h          ; page 0 stays the BIOS's while the game runs: only filler

        db "AB"
        dw start
        ds 4010h - $, 0
start:  call RSLREG
        rrca
        rrca
        and 3
        ld e, a                 ; the primary slot of page 1
        ld d, 0
        ld hl, EXPTBL
        add hl, de
        ld a, (hl)
        and 80h
        or e
        ld c, a
        ld hl, SLTTBL
        add hl, de
        ld a, (hl)
        and 0Ch                 ; the secondary slot of page 1
        or c
        ld h, 80h
        call ENASLT
        di
        ld hl, PROBES
        ld b, DONE - PROBES + 1
clear:  ld (hl), 0FFh
        inc hl
        djnz clear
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
