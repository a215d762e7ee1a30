; FERN's first cartridge: a title screen for the free C-BIOS machines (MSX1, MSX2, MSX2+).
; Assembled into games/ at build time; a plain 16 KB ROM at 4000h that uses only BIOS calls.

CHGCLR: equ 0062h               ; set the colours from FORCLR, BAKCLR, BDRCLR
INIT32: equ 006Fh               ; SCREEN 1: 32 x 24 characters
LDIRVM: equ 005Ch               ; copy BC bytes from HL in RAM to DE in VRAM
FILVRM: equ 0056h               ; fill BC bytes of VRAM at HL with A
CHPUT:  equ 00A2h               ; print the character in A at the cursor
POSIT:  equ 00C6h               ; cursor to column H, row L (both from 1)
FORCLR: equ 0F3E9h
BAKCLR: equ 0F3EAh
BDRCLR: equ 0F3EBh
FRAMES: equ 0E000h              ; our frame counter, in RAM that the BIOS leaves alone

BLOCK:  equ 80h                 ; the character we redefine as a solid block
PATTERNS: equ 0000h             ; SCREEN 1 tables in VRAM
NAMES:  equ 1800h
COLOURS: equ 2000h

        org 4000h
        db "AB"
        dw start
        ds 12, 0

start:
        ld a, 15
        ld (FORCLR), a
        ld a, 1
        ld (BAKCLR), a
        ld (BDRCLR), a
        call INIT32
        call CHGCLR
        ; The block: all eight rows set, drawn in dark green on black.
        ld a, 0FFh
        ld hl, PATTERNS + BLOCK * 8
        ld bc, 8
        call FILVRM
        ld a, 21h
        ld hl, COLOURS + BLOCK / 8
        ld bc, 1
        call FILVRM
        ; The big word, one row of the logo at a time, blocks where the picture has a '#'.
        ld hl, logo
        ld de, NAMES + 2 * 32 + 5
        ld b, 5
logo_row:
        push bc
        push de
        ld b, 22
        ld de, line
logo_column:
        ld a, (hl)
        cp '#'
        ld a, ' '
        jr nz, logo_put
        ld a, BLOCK
logo_put:
        ld (de), a
        inc hl
        inc de
        djnz logo_column
        pop de
        push hl
        push de
        ld hl, line
        ld bc, 22
        call LDIRVM
        pop de
        ld hl, 32
        add hl, de
        ex de, hl
        pop hl
        pop bc
        djnz logo_row
        ; The lines of text under it.
        ld hl, texts
text_next:
        ld a, (hl)
        or a
        jr z, texts_done
        ld d, a                 ; column
        inc hl
        ld e, (hl)              ; row
        inc hl
        ex de, hl
        call POSIT
        ex de, hl
        call print
        jr text_next
texts_done:
        xor a
        ld (FRAMES), a
        ei
        ; The last line blinks: shown for 32 frames, hidden for 32, for ever.
blink:
        halt
        ld hl, FRAMES
        inc (hl)
        ld a, (hl)
        and 31
        jr nz, blink
        ld hl, 0616h
        call POSIT
        ld a, (FRAMES)
        and 32
        ld hl, press
        jr z, blink_print
        ld hl, blank
blink_print:
        call print
        jr blink

; Prints the text at HL up to its 0; HL ends after the 0.
print:
        ld a, (hl)
        inc hl
        or a
        ret z
        call CHPUT
        jr print

logo:
        db "####  ####  ###   #  #"
        db "#     #     #  #  ## #"
        db "###   ###   ###   # ##"
        db "#     #     #  #  #  #"
        db "#     ####  #  #  #  #"

; column, row, text, 0
texts:
        db 9, 10, "MSX  FRONTEND", 0
        db 5, 13, "YOUR FIRST CARTRIDGE", 0
        db 6, 15, "RUNS ON C-BIOS", 0
        db 0
press:  db "YOUR GAME GOES HERE", 0
blank:  db "                   ", 0

line:   equ 0E010h              ; one logo row, built in RAM

        ds 8000h - $, 0FFh
