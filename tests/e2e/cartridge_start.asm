; The start code of our test cartridges, included where it runs: the machine selected the
; cartridge's slot in page 1 only, so this selects it in page 2 too (for code or a bank region at
; 8000h-BFFFh), turns interrupts off and fills the probes and the end mark with FFh.

RSLREG: equ 0138h               ; A := the primary slot register
ENASLT: equ 0024h               ; select slot A in the page of address H
EXPTBL: equ 0FCC1h              ; per primary slot: 80h when it is expanded
SLTTBL: equ 0FCC5h              ; per primary slot: its secondary slot register

        call RSLREG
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
