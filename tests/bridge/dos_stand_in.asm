; A DOS program (MZ) of our own standing in for a DOS emulator: it reads the option file named
; after the "@" in its command tail and writes that file's bytes into the first file the option
; line names (the slot 1 cartridge). A test then sees both the line as the program got it and
; that the write reached the player's own file. Built with nasm -f bin.
bits 16
cpu 8086

header:
    db 'MZ'
    dw image_end % 512            ; bytes in the last page
    dw (image_end + 511) / 512    ; pages, header included
    dw 0                          ; relocations
    dw 2                          ; header size in paragraphs
    dw 0x1000                     ; minimum extra paragraphs (64 KB for data and stack)
    dw 0xFFFF                     ; maximum extra paragraphs
    dw 0                          ; SS, relative to the image
    dw 0xFFFE                     ; SP
    dw 0                          ; checksum
    dw 0                          ; IP
    dw 0                          ; CS, relative to the image
    dw 0x1C                       ; relocation table offset
    dw 0                          ; overlay
    times 32 - ($ - $$) db 0

section .text vstart=0
start:
    mov ax, cs
    mov ss, ax                    ; PSP segment in DS and ES at entry
    mov sp, 0xFFFE
    ; The command tail at PSP:81h, ended by CR: skip blanks and the '@', end the name with 0.
    mov si, 0x81
.skip:
    lodsb
    cmp al, ' '
    je .skip
    cmp al, '@'
    jne fail
    mov dx, si
.find_end:
    lodsb
    cmp al, 13
    jne .find_end
    mov byte [si - 1], 0
    mov ax, 0x3D00                ; open the option file for reading
    int 0x21
    jc fail
    mov bx, ax
    mov ax, cs
    mov ds, ax
    mov ah, 0x3F                  ; read it whole into the buffer
    mov cx, buffer_size
    mov dx, buffer
    int 0x21
    jc fail
    mov [length], ax
    mov ah, 0x3E
    int 0x21
    ; The first word of the line names slot 1: copy it and end it with 0.
    mov si, buffer
    mov di, name
    push cs
    pop es
.copy:
    lodsb
    cmp al, ' '
    je .named
    cmp al, 13
    je .named
    stosb
    jmp .copy
.named:
    mov byte [di], 0
    mov ah, 0x3C                  ; create (truncate) that file through its link
    xor cx, cx
    mov dx, name
    int 0x21
    jc fail
    mov bx, ax
    mov ah, 0x40
    mov cx, [length]
    mov dx, buffer
    int 0x21
    jc fail
    mov ah, 0x3E
    int 0x21
    mov ax, 0x4C00
    int 0x21
fail:
    mov ax, 0x4C01
    int 0x21

length: dw 0
name: times 128 db 0
buffer_size equ 1024
buffer: times buffer_size db 0
image_end equ $ - $$ + 32
